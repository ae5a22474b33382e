// SPDX-License-Identifier: GPL-3.0-or-later
#include "writing/OrderedRowWriter.h"

#include "model/WorkerThreads.h"

#include <algorithm>
#include <array>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <new>
#include <optional>
#include <span>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace ostrel {
namespace {

constexpr std::size_t kMostWorkers = 4;
constexpr std::size_t kCacheLineBytes = 64;
// The text a slot takes before its worker hands it over: room for a whole batch of the usual
// tables (JSON with every column takes about 1.7 MB for short names), so that a worker seldom
// waits for the writer in the middle of a batch.
constexpr std::size_t kSlotBytes = 2 * 1024 * 1024;
// Rows a worker makes between two looks at its slot's size.
constexpr std::size_t kPartRows = 16;
// A slot's room beyond kSlotBytes, for the part that passes it: 16 rows of 16 KiB.
constexpr std::size_t kPartBytes = 256 * 1024;
constexpr std::size_t kInlineBytes = 64 * 1024;

void writeText(std::ostream& out, std::string_view text) {
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

// The rows one thread makes: the rows of a batch in order, a part at a time. Each thread that
// makes rows has its own, so that it can carry what it needs from one part to the next.
class Rows {
public:
    virtual ~Rows() = default;
    // The rows made next are [first, last), a batch.
    virtual void startBatch(std::size_t first, std::size_t last) = 0;
    // Appends the text of the batch's next `count` rows.
    virtual void append(OutputBuffer& text, std::size_t count) = 0;
};

// Rows known by their numbers alone.
class NumberedRows final : public Rows {
public:
    explicit NumberedRows(OrderedRowWriter::AppendRows appendRows)
        : appendRows_(std::move(appendRows)) {}

    void startBatch(std::size_t first, std::size_t) override { next_ = first; }

    void append(OutputBuffer& text, std::size_t count) override {
        appendRows_(text, next_, next_ + count);
        next_ += count;
    }

private:
    const OrderedRowWriter::AppendRows appendRows_;
    std::size_t next_ = 0;
};

// The rows of a set in the order of a ranking, each batch one walk through it.
class RankedRows final : public Rows {
public:
    RankedRows(const ModelSet& set, const Statistics& statistics, const Ranking& ranking,
               OrderedRowWriter::AppendRow appendRow)
        : set_(set), statistics_(statistics), ranking_(ranking), appendRow_(std::move(appendRow)) {}

    void startBatch(std::size_t first, std::size_t last) override {
        static_assert(OrderedRowWriter::kBatchRows % Ranking::kStartRows == 0,
                      "each batch starts where a walk may");
        walk_.emplace(ranking_.walkFrom(set_, statistics_, first));
        position_ = first;
        last_ = last;
        gathered_ = 0;
        taken_ = 0;
    }

    void append(OutputBuffer& text, std::size_t count) override {
        for (; count > 0; --count) {
            if (taken_ == gathered_)
                gather();
            appendRow_(text, position_++, rows_[taken_++]);
        }
    }

private:
    // Rows are gathered a few hundred at a time before they are written: so few still sit in
    // the cache when they are written.
    static constexpr std::size_t kGatherRows = 256;

    void gather() {
        gathered_ = walk_->next(std::span(rows_).first(std::min(kGatherRows, last_ - position_)));
        taken_ = 0;
    }

    const ModelSet& set_;
    const Statistics& statistics_;
    const Ranking& ranking_;
    const OrderedRowWriter::AppendRow appendRow_;
    std::optional<Ranking::Walk> walk_;
    std::array<TableRow, kGatherRows> rows_;
    std::size_t position_ = 0;
    std::size_t last_ = 0;
    std::size_t gathered_ = 0;
    std::size_t taken_ = 0;
};

using MakeRows = std::function<std::unique_ptr<Rows>()>;

} // namespace

// Batches k, k + workers, k + 2 workers, ... belong to worker k, which makes them in turn into
// its two slots. The states a slot goes through are in the header.
class OrderedRowWriter::Pipeline {
public:
    Pipeline(std::size_t rowCount, const MakeRows& makeRows)
        : rowCount_(rowCount), batches_((rowCount + kBatchRows - 1) / kBatchRows) {
        const std::size_t workers = std::min({WorkerThreads::available(), kMostWorkers, batches_});
        if (workers >= 2 && startWorkers(workers, makeRows))
            return;
        inlineRows_ = makeRows();
        inline_.emplace([this](std::string_view text) { writeText(*out_, text); }, kInlineBytes);
    }

    ~Pipeline() { stopAll(); }

    void write(std::ostream& out) {
        if (inline_) {
            writeInline(out);
            return;
        }
        try {
            writeInOrder(out);
        } catch (...) {
            // The workers must not wait for a writer that has gone.
            stopAll();
            throw;
        }
        threads_.clear();
        if (failure_)
            std::rethrow_exception(failure_);
    }

private:
    enum class State { Making, Part, End };

    // A cache line each: the workers write to their buffers' counts all the time, and two
    // slots on one line would have the cores taking it from each other at every number.
    struct alignas(kCacheLineBytes) Slot {
        OutputBuffer text{kSlotBytes + kPartBytes};
        State state = State::Making;
    };

    // False when the system gives too few threads or too little memory for them: one thread
    // then does it all.
    bool startWorkers(std::size_t workers, const MakeRows& makeRows) {
        try {
            slots_.resize(2 * workers);
            workerRows_.reserve(workers);
            for (std::size_t w = 0; w < workers; ++w)
                workerRows_.push_back(makeRows());
            workers_ = workers;
            threads_.reserve(workers);
            for (std::size_t w = 0; w < workers; ++w)
                threads_.emplace_back([this, w] { work(w); });
            return true;
        } catch (const std::system_error&) {
        } catch (const std::bad_alloc&) {
        }
        stopAll();
        threads_.clear();
        workerRows_.clear();
        slots_.clear();
        return false;
    }

    Slot& slotFor(std::size_t batch) { return slots_[batch % slots_.size()]; }

    std::size_t firstRow(std::size_t batch) const { return batch * kBatchRows; }
    std::size_t endRow(std::size_t batch) const {
        return std::min(rowCount_, firstRow(batch) + kBatchRows);
    }

    void work(std::size_t worker) {
        try {
            for (std::size_t batch = worker; batch < batches_; batch += workers_) {
                Slot& slot = slotFor(batch);
                if (!waitForSlot(slot) || !makeBatch(*workerRows_[worker], slot, batch))
                    return;
            }
        } catch (...) {
            std::lock_guard lock(mutex_);
            failure_ = std::current_exception();
            stop_ = true;
            changed_.notify_all();
        }
    }

    // Makes the rows of `batch` into the slot, which the worker has; false once stopped.
    bool makeBatch(Rows& rows, Slot& slot, std::size_t batch) {
        const std::size_t last = endRow(batch);
        rows.startBatch(firstRow(batch), last);
        slot.text.clear();
        for (std::size_t part = firstRow(batch); part < last; part += kPartRows) {
            const std::size_t partEnd = std::min(last, part + kPartRows);
            rows.append(slot.text, partEnd - part);
            if (partEnd < last && slot.text.text().size() >= kSlotBytes) {
                handOver(slot, State::Part);
                if (!waitForSlot(slot))
                    return false;
                slot.text.clear();
            }
        }
        handOver(slot, State::End);
        return true;
    }

    void handOver(Slot& slot, State held) {
        std::lock_guard lock(mutex_);
        slot.state = held;
        changed_.notify_all();
    }

    // Waits until the writer has given the slot back to its worker; false once stopped.
    bool waitForSlot(Slot& slot) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return slot.state == State::Making || stop_; });
        return !stop_;
    }

    void writeInOrder(std::ostream& out) {
        for (std::size_t batch = 0; batch < batches_; ++batch) {
            Slot& slot = slotFor(batch);
            for (State held = State::Part; held == State::Part;) {
                {
                    std::unique_lock lock(mutex_);
                    changed_.wait(lock, [&] { return slot.state != State::Making || stop_; });
                    held = slot.state;
                    if (held == State::Making)
                        return;
                }
                writeText(out, slot.text.text());
                std::lock_guard lock(mutex_);
                slot.state = State::Making;
                if (!out)
                    stop_ = true;
                changed_.notify_all();
                if (stop_)
                    return;
            }
        }
    }

    void writeInline(std::ostream& out) {
        out_ = &out;
        for (std::size_t batch = 0; batch < batches_ && out; ++batch) {
            inlineRows_->startBatch(firstRow(batch), endRow(batch));
            inlineRows_->append(*inline_, endRow(batch) - firstRow(batch));
        }
        inline_->flush();
    }

    void stopAll() {
        std::lock_guard lock(mutex_);
        stop_ = true;
        changed_.notify_all();
    }

    const std::size_t rowCount_;
    const std::size_t batches_;
    std::size_t workers_ = 0;
    std::vector<Slot> slots_;
    std::vector<std::unique_ptr<Rows>> workerRows_;
    std::unique_ptr<Rows> inlineRows_;
    std::optional<OutputBuffer> inline_;
    std::ostream* out_ = nullptr;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool stop_ = false;
    std::exception_ptr failure_;
    // Last, so that the threads are joined before anything they use goes.
    std::vector<std::jthread> threads_;
};

OrderedRowWriter::OrderedRowWriter(std::size_t rowCount, AppendRows appendRows)
    : pipeline_(std::make_unique<Pipeline>(
          rowCount, [&appendRows] { return std::make_unique<NumberedRows>(appendRows); })) {}

OrderedRowWriter::OrderedRowWriter(const ModelSet& set, const Statistics& statistics,
                                   const Ranking& ranking, AppendRow appendRow)
    : pipeline_(std::make_unique<Pipeline>(ranking.rowCount(set), [&] {
          return std::make_unique<RankedRows>(set, statistics, ranking, appendRow);
      })) {}

OrderedRowWriter::~OrderedRowWriter() = default;

void OrderedRowWriter::write(std::ostream& out) {
    pipeline_->write(out);
}

} // namespace ostrel

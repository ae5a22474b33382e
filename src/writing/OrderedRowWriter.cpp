// SPDX-License-Identifier: GPL-3.0-or-later
#include "OrderedRowWriter.h"

#include "WorkerThreads.h"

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
// Room for a whole batch of the usual tables (JSON with every column takes about 1.7 MB for
// short names), so that a worker seldom waits for the writer to take part of a batch before it
// can go on.
constexpr std::size_t kSlotBytes = 2 * 1024 * 1024;
constexpr std::size_t kInlineBytes = 64 * 1024;

void writeText(std::ostream& out, std::string_view text) {
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

// Unwinds a worker that was told to stop while it waited inside a batch.
struct Stopped {};

} // namespace

// Batches k, k + workers, k + 2 workers, ... belong to worker k. Each worker has two slots, so
// it can make its next batch while the writer still writes its last one. A slot's buffer keeps
// its size: a batch that fills it is handed to the writer in parts, the worker waiting until
// each part is out.
class OrderedRowWriter::Pipeline {
public:
    Pipeline(std::size_t rowCount, AppendRows appendRows)
        : rowCount_(rowCount), batches_((rowCount + kBatchRows - 1) / kBatchRows),
          appendRows_(std::move(appendRows)) {
        const std::size_t workers = std::min({WorkerThreads::available(), kMostWorkers, batches_});
        if (workers >= 2 && startWorkers(workers))
            return;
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
    // A cache line each: the workers write to their buffers' counts all the time, and two
    // slots on one line would have the cores taking it from each other at every number.
    struct alignas(kCacheLineBytes) Slot {
        Slot(OutputBuffer::Sink sink) : text(std::move(sink), kSlotBytes) {}
        OutputBuffer text;
        bool ready = false;    // holds text for the writer
        bool complete = false; // that text ends its batch
    };

    // False when the system gives too few threads or too little memory for them: one thread
    // then does it all.
    bool startWorkers(std::size_t workers) {
        try {
            slots_.reserve(2 * workers);
            for (std::size_t s = 0; s < 2 * workers; ++s)
                slots_.emplace_back([this, s](std::string_view) { handOver(slots_[s]); });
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
        slots_.clear();
        return false;
    }

    Slot& slotFor(std::size_t batch) { return slots_[batch % slots_.size()]; }

    void makeBatch(OutputBuffer& text, std::size_t batch) const {
        const std::size_t first = batch * kBatchRows;
        appendRows_(text, first, std::min(rowCount_, first + kBatchRows));
    }

    void work(std::size_t worker) {
        try {
            for (std::size_t batch = worker; batch < batches_; batch += workers_) {
                Slot& slot = slotFor(batch);
                {
                    std::unique_lock lock(mutex_);
                    changed_.wait(lock, [&] { return !slot.ready || stop_; });
                    if (stop_)
                        return;
                }
                slot.text.clear();
                makeBatch(slot.text, batch);
                std::lock_guard lock(mutex_);
                slot.ready = true;
                slot.complete = true;
                changed_.notify_all();
            }
        } catch (const Stopped&) {
        } catch (...) {
            std::lock_guard lock(mutex_);
            failure_ = std::current_exception();
            stop_ = true;
            changed_.notify_all();
        }
    }

    // The slot's buffer is full in the middle of a batch: the writer takes what it holds.
    void handOver(Slot& slot) {
        std::unique_lock lock(mutex_);
        slot.ready = true;
        slot.complete = false;
        changed_.notify_all();
        changed_.wait(lock, [&] { return !slot.ready || stop_; });
        if (stop_)
            throw Stopped{};
    }

    void writeInOrder(std::ostream& out) {
        for (std::size_t batch = 0; batch < batches_; ++batch) {
            Slot& slot = slotFor(batch);
            for (bool complete = false; !complete;) {
                {
                    std::unique_lock lock(mutex_);
                    changed_.wait(lock, [&] { return slot.ready || stop_; });
                    if (!slot.ready)
                        return;
                    complete = slot.complete;
                }
                writeText(out, slot.text.text());
                std::lock_guard lock(mutex_);
                slot.ready = false;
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
        for (std::size_t batch = 0; batch < batches_ && out; ++batch)
            makeBatch(*inline_, batch);
        inline_->flush();
    }

    void stopAll() {
        std::lock_guard lock(mutex_);
        stop_ = true;
        changed_.notify_all();
    }

    const std::size_t rowCount_;
    const std::size_t batches_;
    const AppendRows appendRows_;
    std::size_t workers_ = 0;
    std::vector<Slot> slots_;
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
    : pipeline_(std::make_unique<Pipeline>(rowCount, std::move(appendRows))) {}

OrderedRowWriter::OrderedRowWriter(const ModelSet& set, const Statistics& statistics,
                                   const Ranking& ranking, AppendRow appendRow)
    : OrderedRowWriter(set.count(), [&set, &statistics, &ranking, appendRow = std::move(appendRow)](
                                        OutputBuffer& text, std::size_t first, std::size_t last) {
          static_assert(kBatchRows % Ranking::kStartRows == 0,
                        "each batch starts where a walk may");
          // Rows are gathered a few hundred at a time before they are written: so few still sit
          // in the cache when they are written.
          constexpr std::size_t kGatherRows = 256;
          std::array<TableRow, kGatherRows> rows;
          Ranking::Walk batch = ranking.walkFrom(set, statistics, first);
          for (std::size_t start = first; start < last; start += kGatherRows) {
              const std::size_t gathered =
                  batch.next(std::span(rows).first(std::min(kGatherRows, last - start)));
              for (std::size_t i = 0; i < gathered; ++i)
                  appendRow(text, start + i, rows[i]);
          }
      }) {}

OrderedRowWriter::~OrderedRowWriter() = default;

void OrderedRowWriter::write(std::ostream& out) {
    pipeline_->write(out);
}

} // namespace ostrel

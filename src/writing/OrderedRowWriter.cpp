// SPDX-License-Identifier: GPL-3.0-or-later
#include "OrderedRowWriter.h"

#include "WorkerThreads.h"

#include <algorithm>
#include <array>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <span>
#include <system_error>
#include <thread>
#include <vector>

namespace ostrel {
namespace {

constexpr std::size_t kMostWorkers = 4;
constexpr std::size_t kCacheLineBytes = 64;

void writeText(std::ostream& out, const OutputBuffer& buffer) {
    const std::string_view text = buffer.text();
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

// Batches k, k + workers, k + 2 workers, ... belong to worker k. Each worker has two slots, so
// it can make its next batch while the writer still writes its last one.
class BatchPipeline {
public:
    BatchPipeline(std::size_t rowCount, std::size_t workers,
                  const OrderedRowWriter::AppendRows& appendRows)
        : rowCount_(rowCount),
          batches_((rowCount + OrderedRowWriter::kBatchRows - 1) / OrderedRowWriter::kBatchRows),
          workers_(workers), appendRows_(appendRows), slots_(2 * workers) {}

    void run(std::ostream& out) {
        if (workers_ < 2) {
            writeInline(out);
            return;
        }
        std::vector<std::jthread> threads;
        threads.reserve(workers_);
        try {
            for (std::size_t w = 0; w < workers_; ++w)
                threads.emplace_back([this, w] { work(w); });
        } catch (const std::system_error&) {
            // No thread to be had, under a tight memory limit say: one thread does it all.
            stopAll();
            threads.clear();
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
        threads.clear();
        if (failure_)
            std::rethrow_exception(failure_);
    }

private:
    // A cache line each: the workers write to their buffers' counts all the time, and two
    // slots on one line would have the cores taking it from each other at every number.
    struct alignas(kCacheLineBytes) Slot {
        OutputBuffer text;
        bool ready = false;
    };

    Slot& slotFor(std::size_t batch) { return slots_[batch % slots_.size()]; }

    void makeBatch(OutputBuffer& text, std::size_t batch) const {
        const std::size_t first = batch * OrderedRowWriter::kBatchRows;
        appendRows_(text, first, std::min(rowCount_, first + OrderedRowWriter::kBatchRows));
    }

    void work(std::size_t worker) {
        for (std::size_t batch = worker; batch < batches_; batch += workers_) {
            Slot& slot = slotFor(batch);
            {
                std::unique_lock lock(mutex_);
                changed_.wait(lock, [&] { return !slot.ready || stop_; });
                if (stop_)
                    return;
            }
            try {
                slot.text.clear();
                makeBatch(slot.text, batch);
            } catch (...) {
                std::lock_guard lock(mutex_);
                failure_ = std::current_exception();
                stop_ = true;
                changed_.notify_all();
                return;
            }
            std::lock_guard lock(mutex_);
            slot.ready = true;
            changed_.notify_all();
        }
    }

    void writeInOrder(std::ostream& out) {
        for (std::size_t batch = 0; batch < batches_; ++batch) {
            Slot& slot = slotFor(batch);
            {
                std::unique_lock lock(mutex_);
                changed_.wait(lock, [&] { return slot.ready || stop_; });
                if (!slot.ready)
                    return;
            }
            writeText(out, slot.text);
            std::lock_guard lock(mutex_);
            slot.ready = false;
            if (!out)
                stop_ = true;
            changed_.notify_all();
            if (stop_)
                return;
        }
    }

    void writeInline(std::ostream& out) {
        OutputBuffer text;
        for (std::size_t batch = 0; batch < batches_ && out; ++batch) {
            text.clear();
            makeBatch(text, batch);
            writeText(out, text);
        }
    }

    void stopAll() {
        std::lock_guard lock(mutex_);
        stop_ = true;
        changed_.notify_all();
    }

    const std::size_t rowCount_;
    const std::size_t batches_;
    const std::size_t workers_;
    const OrderedRowWriter::AppendRows& appendRows_;
    std::vector<Slot> slots_;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool stop_ = false;
    std::exception_ptr failure_;
};

} // namespace

void OrderedRowWriter::write(std::ostream& out, std::size_t rowCount,
                             const AppendRows& appendRows) {
    const std::size_t batches = (rowCount + kBatchRows - 1) / kBatchRows;
    const std::size_t workers = std::min({WorkerThreads::available(), kMostWorkers, batches});
    BatchPipeline pipeline(rowCount, workers, appendRows);
    pipeline.run(out);
}

void OrderedRowWriter::writeRows(std::ostream& out, const ModelSet& set, const Ranking& ranking,
                                 const AppendRow& appendRow) {
    static_assert(kBatchRows % Ranking::kStartRows == 0, "each batch starts where a walk may");
    write(out, set.count(), [&](OutputBuffer& text, std::size_t first, std::size_t last) {
        // Rows are gathered a few hundred at a time before they are written: so few still sit
        // in the cache when they are written.
        constexpr std::size_t kGatherRows = 256;
        std::array<TableRow, kGatherRows> rows;
        Ranking::Walk batch = ranking.walkFrom(set, first);
        for (std::size_t start = first; start < last; start += kGatherRows) {
            const std::size_t gathered =
                batch.next(std::span(rows).first(std::min(kGatherRows, last - start)));
            for (std::size_t i = 0; i < gathered; ++i)
                appendRow(text, start + i, rows[i]);
        }
    });
}

} // namespace ostrel

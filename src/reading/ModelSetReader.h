// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/ModelSet.h"
#include "reading/ColumnLayout.h"
#include "reading/FieldLayout.h"
#include "reading/LineSource.h"
#include "reading/ModelCells.h"
#include "reading/ReadError.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ostrel {

// Turns the lines of a model-set file into a ModelSet: a name, a tab or comma, an AIC value.
// Lines that hold no usable AIC value are refused rather than read as AIC 0, which would make
// them the best model, and an AIC field is read whole or refused, never from its first digits:
// "1,204.5" read as 1 would give that model almost all the weight.
class ModelSetReader {
public:
    // A file read whole holds at least this many models.
    static constexpr std::size_t kFewestModels = 2;

    // Reads exactly `count` models, after the header when there is one; a file that ends sooner
    // is refused.
    // The cells of the columns `columns` reads besides go into `cells`, which must be given
    // when it reads any.
    static std::optional<ReadError> readModelSet(LineSource& source, std::size_t count,
                                                 ModelSet& set, const ColumnLayout& columns = {},
                                                 ModelCells* cells = nullptr);

    // Reads every line; empty lines at the very end of the file are ignored.
    static std::optional<ReadError> readAllModels(LineSource& source, ModelSet& set,
                                                  const ColumnLayout& columns = {},
                                                  ModelCells* cells = nullptr);

    // What reading a run of whole lines found, for joining the runs of one file read apart.
    struct Part {
        std::optional<ReadError> error; // line numbers counted from the run's first line
        std::size_t lines = 0;          // lines read, the one refused among them
        // The first of the empty lines ending the run, or 0 when it ends in a model.
        std::size_t firstPendingEmpty = 0;
        // Whether the first line that is not empty holds text (rather than being the end of
        // the run or a line that could not be read).
        bool opensWithText = false;
    };

    // Reads every line as readAllModels does, appending the models to `set`, but leaves the
    // empty lines at the end and the count of models for joinParts to judge. The lines hold
    // the fields of `fields`; K, where they hold it, must be one `criterion` accepts. When the
    // run starts the file (`fileStart`), a refused first line is looked at as column names.
    static Part readPart(LineSource& source, ModelSet& set, const FieldLayout& fields = {},
                         const Criterion& criterion = {}, ModelCells* cells = nullptr,
                         bool fileStart = false);

    // The verdict on a file read as `first` and then `second`, holding `models` models in all:
    // the same as readAllModels gives for the whole file.
    static std::optional<ReadError> joinParts(const Part& first, const Part& second,
                                              std::size_t models);

    // One line's fields as read. The fields view the line itself, or this entry's room when the
    // line was not valid UTF-8 or a field was quoted: they hold while both the line and this
    // entry are left unchanged. The room is used again from line to line.
    struct ParsedLine {
        std::string_view name;    // valid UTF-8, cut to ModelSet::kLongestName bytes
        std::string_view aicText; // the AIC field as read
        double aic = 0.0;
        double k = 0.0;       // when the layout reads K
        double n = 0.0;       // when the layout reads each model's n
        std::string repaired; // the line made valid UTF-8, when it had to be
        // Quoted fields without their quotes: the name, the AIC value, K, and a field not read.
        std::string unquotedName;
        std::string unquotedAic;
        std::string unquotedK;
        std::string unquotedOther;
        // The cells of the layout's number columns, in its order, and of its text column.
        std::vector<double> numbers;
        std::string text;
        std::string pointedNumber; // a number read with a decimal comma, written with a point
    };

    // Parses one line (already without its line end) numbered `lineNumber`, its fields parted
    // and placed as `fields` says, K checked against `criterion`.
    static std::optional<ReadError> parseLine(std::string_view line, std::size_t lineNumber,
                                              const FieldLayout& fields, const Criterion& criterion,
                                              ParsedLine& entry);
};

} // namespace ostrel

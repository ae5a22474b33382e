// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ostrel {

// Where a line's fields part and which of them hold the name, the AIC value and K, counted
// from 0. A file without a header parts its fields as the window does: a tab and a comma alike,
// except that a field after a tab runs to the next tab. A file with a header parts them at the
// one separator its header uses, and a field may be quoted as in RFC 4180. A file may also part
// its fields at one separator the user chooses, semicolons among them, and write its numbers with
// a decimal comma, as R's write.csv2 and many spreadsheets do.
struct FieldLayout {
    enum class Separator { TabOrComma, Tab, Comma, Semicolon };

    Separator separator = Separator::TabOrComma;
    bool quoted = false;
    bool decimalComma = false;
    // Whether the value field holds the log-likelihood ln L rather than the AIC, which is then
    // -2 ln L + 2K.
    bool logLikelihood = false;
    std::size_t name = 0;
    std::size_t aic = 1;
    std::optional<std::size_t> k;
    std::optional<std::size_t> n; // each model's number of observations
    // What the values are called ("AIC", or the criterion a header or a label names them by),
    // and the columns of the values, K and n as messages show them.
    std::string valuesName = "AIC";
    std::string valuesShown;
    std::string kShown;
    std::string nShown;
    // Fields read into a ModelCells: where each lies, its column as messages show it, and the
    // column's name (the header's, or "column 3" without a header).
    struct Cell {
        std::size_t field = 0;
        std::string shown;
        std::string name;
    };
    std::vector<Cell> numbers;
    std::optional<Cell> text;

    bool readsCells() const { return !numbers.empty() || text; }

    // The fields of one line, from the first, as the layout parts them: the one rule that cuts
    // every line of a model-set file, its header included. A line, even an empty one, holds at
    // least one field; a reader that needs only the first few fields stops there.
    class Cursor {
    public:
        Cursor(std::string_view line, const FieldLayout& layout)
            : line_(line), quoted_(layout.quoted),
              stop_(layout.separator == Separator::Tab         ? '\t'
                    : layout.separator == Separator::Comma     ? ','
                    : layout.separator == Separator::Semicolon ? ';'
                                                               : kTabOrComma) {}

        bool atEnd() const { return start_ > line_.size(); }

        // Puts the next field into `field`; the cursor must not be at its end. A field that
        // views the line holds while the line is left unchanged. A quoted field comes without
        // its quotes and with doubled quotes made single, written into the string that
        // `room()` gives, asked for only then; false when its quote is not closed on the line.
        template <typename Room> bool next(std::string_view& field, Room&& room) {
            if (quoted_ && start_ < line_.size() && line_[start_] == '"') {
                const auto quotedField = nextQuoted(room());
                if (!quotedField)
                    return false;
                field = *quotedField;
                return true;
            }
            const std::size_t end = fieldEnd(start_);
            field = std::string_view(line_.data() + start_, end - start_);
            passSeparator(end);
            return true;
        }

    private:
        // Stands for a field that a tab and a comma alike end.
        static constexpr char kTabOrComma = '\0';

        // The end of the unquoted stretch from `from`: the next separator, or the line's end.
        std::size_t fieldEnd(std::size_t from) const {
            if (stop_ != kTabOrComma)
                return std::min(line_.find(stop_, from), line_.size());
            // A plain loop: find_first_of would search its set of two characters anew for
            // every character of the line.
            for (std::size_t i = from; i < line_.size(); ++i) {
                if (line_[i] == '\t' || line_[i] == ',')
                    return i;
            }
            return line_.size();
        }

        void passSeparator(std::size_t end) {
            // In the window's fields, every field after a tab runs to the next tab.
            if (stop_ == kTabOrComma && end < line_.size() && line_[end] == '\t')
                stop_ = '\t';
            start_ = end + 1;
        }

        std::optional<std::string_view> nextQuoted(std::string& room);

        std::string_view line_;
        bool quoted_;
        char stop_;             // the separator that ends the next field
        std::size_t start_ = 0; // where the next field starts; past the line's end when none does
    };
};

} // namespace ostrel

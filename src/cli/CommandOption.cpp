// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CommandOption.h"

#include "chart/WeightChart.h"
#include "messages/Messages.h"
#include "text/ParsedNumber.h"
#include "text/Utf8Text.h"

#include <algorithm>
#include <cmath>

namespace ostrel {
namespace {

std::optional<std::size_t> parseCount(const std::string& text) {
    return ParsedNumber::of<std::size_t>(text, [](std::size_t value) { return value >= 2; });
}

// A level strictly between 0 and 1.
std::optional<double> parseLevel(const std::string& text) {
    return ParsedNumber::of<double>(text, [](double value) { return value > 0.0 && value < 1.0; });
}

// A whole number of observations from 1 to the largest the criteria compute with exactly.
std::optional<double> parseSampleSize(const std::string& text) {
    const auto value = ParsedNumber::of<unsigned long long>(text, [](unsigned long long n) {
        return n >= 1 && static_cast<double>(n) <= Criterion::kLargestCount;
    });
    return value ? std::optional(static_cast<double>(*value)) : std::nullopt;
}

// c-hat, at least 1 and finite.
std::optional<double> parseCHat(const std::string& text) {
    return ParsedNumber::of<double>(
        text, [](double value) { return value >= 1.0 && std::isfinite(value); });
}

// A name that heads a column and the report: a letter, then letters, digits or underscores.
bool isLabel(const std::string& text) {
    constexpr std::size_t kLongestLabel = 16;
    const auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    return !text.empty() && text.size() <= kLongestLabel && letter(text[0]) &&
           std::all_of(text.begin(), text.end(),
                       [&](char c) { return letter(c) || digit(c) || c == '_'; });
}

// How many of the best models the chart draws as bars of their own, or the tables keep.
std::optional<std::size_t> parseTop(const std::string& text) {
    return ParsedNumber::of<std::size_t>(
        text, [](std::size_t value) { return value >= 1 && value <= WeightChart::kMostBars; });
}

// A column by number, counted from 1, or by its name in the header.
std::optional<ColumnChoice> parseColumn(const std::string& text) {
    if (text.empty())
        return std::nullopt;
    if (std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        const auto number =
            ParsedNumber::of<std::size_t>(text, [](std::size_t n) { return n > 0; });
        return number ? std::optional(ColumnChoice{*number, {}}) : std::nullopt;
    }
    return ColumnChoice{0, text};
}

bool setColumn(std::optional<ColumnChoice>& column, const std::string& value, std::string& error) {
    column = parseColumn(value);
    if (!column)
        error =
            "a column is a number counted from 1 or, with --header, a name, not \"" + value + "\"";
    return column.has_value();
}

// The keys of a --columns list, parted by commas; nothing for an empty key.
std::optional<std::vector<std::string>> parseKeys(const std::string& text) {
    std::vector<std::string> keys;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find(',', start);
        keys.push_back(text.substr(start, end - start));
        if (keys.back().empty())
            return std::nullopt;
        if (end == std::string::npos)
            return keys;
        start = end + 1;
    }
}

// The decimals of a table's figures, from none to as many as a double's weights can mean.
constexpr int kMostDigits = 6;

std::optional<int> parseDigits(const std::string& text) {
    return ParsedNumber::of<int>(text,
                                 [](int value) { return value >= 0 && value <= kMostDigits; });
}

// EST=SE: two columns, each by number or by name, parted at the first '='.
bool addAverage(CommandLine& line, const std::string& value, std::string& error) {
    const std::size_t equals = value.find('=');
    const auto estimate = parseColumn(value.substr(0, std::min(equals, value.size())));
    const auto standardError =
        equals == std::string::npos ? std::nullopt : parseColumn(value.substr(equals + 1));
    if (!estimate || !standardError) {
        error = "--average takes the estimate's column and its standard error's as EST=SE, each a "
                "number counted from 1 or, with --header, a name, not \"" +
                value + "\"";
        return false;
    }
    line.averages.push_back({*estimate, *standardError});
    return true;
}

std::optional<FieldLayout::Separator> parseSeparator(const std::string& text) {
    if (text == "tab")
        return FieldLayout::Separator::Tab;
    if (text == "comma")
        return FieldLayout::Separator::Comma;
    if (text == "semicolon")
        return FieldLayout::Separator::Semicolon;
    return std::nullopt;
}

struct FormatName {
    std::string_view name;
    CommandLine::Format format;
};

constexpr FormatName kFormats[] = {
    {"text", CommandLine::Format::Text},         {"tsv", CommandLine::Format::Tsv},
    {"csv", CommandLine::Format::Csv},           {"json", CommandLine::Format::Json},
    {"markdown", CommandLine::Format::Markdown}, {"latex", CommandLine::Format::Latex},
    {"svg", CommandLine::Format::Svg},
};

struct TableName {
    std::string_view name;
    CommandLine::Table table;
};

constexpr TableName kTableNames[] = {
    {"the model table", CommandLine::Table::Models},
    {"--average", CommandLine::Table::Averages},
    {"--importance", CommandLine::Table::Importance},
};

// The outputs of the options used only by some: formats or tables.
template <typename Output> constexpr unsigned bits(std::initializer_list<Output> outputs) {
    unsigned set = 0;
    for (const Output output : outputs)
        set |= CommandOption::Outputs::bit(output);
    return set;
}
using Format = CommandLine::Format;
using Table = CommandLine::Table;
constexpr CommandOption::Outputs kModelTable{.tables = bits({Table::Models})};
constexpr CommandOption::Outputs kChart{.formats = bits({Format::Svg})};
constexpr CommandOption::Outputs kTables{
    .formats = bits({Format::Tsv, Format::Csv, Format::Json, Format::Markdown, Format::Latex})};
constexpr CommandOption::Outputs kPaperTables{.formats = bits({Format::Markdown, Format::Latex})};
constexpr CommandOption::Outputs kAverages{.tables = bits({Table::Averages})};
constexpr CommandOption::Outputs kImportance{.tables = bits({Table::Importance})};
// The ranked rows: the models' or the terms', which the sums of weights rank.
constexpr CommandOption::Outputs kRankedRows{.tables = bits({Table::Models, Table::Importance})};

std::optional<CommandLine::Format> parseFormat(const std::string& text) {
    for (const FormatName& format : kFormats)
        if (format.name == text)
            return format.format;
    return std::nullopt;
}

// Values of each option worth trying, good and bad: the fuzzer draws from them.
constexpr std::string_view kCountTrials[] = {"2", "3", "7", "1"};
constexpr std::string_view kFormatTrials[] = {"text",     "tsv",   "csv", "json",
                                              "markdown", "latex", "svg"};
constexpr std::string_view kConfidenceTrials[] = {"0.5", "0.95", "1"};
constexpr std::string_view kColumnsTrials[] = {"model,weight",
                                               "model,k,aicc,delta_aicc,weight",
                                               "rank",
                                               "parameter,estimate",
                                               "term,sum_of_weights",
                                               "weight,weight"};
constexpr std::string_view kDigitsTrials[] = {"0", "2", "6", "7"};
constexpr std::string_view kRenameTrials[] = {"A1=Global", "b_age=Age", "=x", "x=", "x"};
constexpr std::string_view kCriterionTrials[] = {"aic", "aicc", "BIC", "qaic", "QAICc", "dic"};
constexpr std::string_view kSampleSizeTrials[] = {"1", "3", "20", "4503599627370496", "0"};
constexpr std::string_view kCHatTrials[] = {"1", "1.8", "40", "0.5"};
constexpr std::string_view kLabelTrials[] = {"BIC", "WAIC", "2nd", "AICc", "weight"};
constexpr std::string_view kDelimiterTrials[] = {"tab", "comma", "semicolon", "space"};
constexpr std::string_view kNameColumnTrials[] = {"1", "2", "model", "x"};
constexpr std::string_view kAicColumnTrials[] = {"1", "2", "3", "AIC", "aic"};
constexpr std::string_view kKColumnTrials[] = {"2", "3", "4", "K", "df"};
constexpr std::string_view kLoglikColumnTrials[] = {"2", "3", "logLik", "LL"};
constexpr std::string_view kNColumnTrials[] = {"3", "4", "n", "nobs"};
// "2=2" passes addAverage, since both sides parse, and is refused only after all options are read,
// as one column chosen for two roles; "x" has no '=' and is refused here.
constexpr std::string_view kAverageTrials[] = {"3=4", "4=5", "b_age=se_age", "2=2", "x"};
constexpr std::string_view kSeFormulaTrials[] = {"revised", "old", "new"};
constexpr std::string_view kCiLevelTrials[] = {"0.9", "0.95", "1"};
constexpr std::string_view kTermsColumnTrials[] = {"3", "4", "terms"};
constexpr std::string_view kTitleTrials[] = {"", "T", "A title with <b>&</b>"};
constexpr std::string_view kTopTrials[] = {"1", "3", "99", "0"};
constexpr std::string_view kWeightAxisTrials[] = {"full", "fit", "log"};

// The entries in the order --help and the manual page list them. A help text's lines are those
// of --help, where they break after a clause rather than at the last word that fits.
constexpr CommandOption kOptions[] = {
    {"-n", "--count", "N",
     "read exactly N lines (N >= 2); without it every line\n"
     "is read",
     "A file with fewer lines is refused.",
     [](CommandLine& line, const std::string& value, std::string& error) {
         // The count is stored even when parsing fails, leaving it empty; the false returned then
         // makes CommandLine::parse give up on the whole line, so the empty value is never used.
         line.count = parseCount(value);
         if (!line.count)
             error = "the count must be a whole number of at least 2, not \"" + value + "\"";
         return line.count.has_value();
     },
     kCountTrials},
    {"-f", "--format", "F",
     "text (the report, CR LF line ends), tsv, csv or json;\n"
     "markdown or latex, tables for a paper (see --digits);\n"
     "svg, a chart of the weights, best first",
     "OUTPUT below says what each one writes.",
     [](CommandLine& line, const std::string& value, std::string& error) {
         const auto format = parseFormat(value);
         if (!format) {
             error = "unknown format \"" + value +
                     "\" (use text, tsv, csv, json, markdown, latex or svg)";
             return false;
         }
         line.format = *format;
         return true;
     },
     kFormatTrials},
    {"",
     "--sort",
     "",
     "rows in increasing AIC, ties in file order; the tables add\n"
     "the columns rank and cumulative_weight",
     "The text report keeps its frame and column widths.",
     [](CommandLine& line, const std::string&, std::string&) {
         // Only the flag is set; ranks() also turns true when --top is given, so a model table can
         // be ranked without --sort.
         line.sort = true;
         return true;
     },
     {},
     kModelTable},
    {"", "--confidence", "P",
     "also --sort, and the column in_confidence_set: the\n"
     "confidence set of models for the level P (0 < P < 1);\n"
     "the chart shades it",
     "P is a number such as 0.95.",
     [](CommandLine& line, const std::string& value, std::string& error) {
         // The confidence set is read off ranked rows, so --sort is turned on below whatever the
         // level; when the level is refused the false return makes CommandLine::parse drop the
         // line anyway.
         line.confidenceLevel = parseLevel(value);
         if (!line.confidenceLevel)
             error = "the confidence level must be a number between 0 and 1, such as 0.95, "
                     "not \"" +
                     value + "\"";
         line.sort = true;
         return line.confidenceLevel.has_value();
     },
     kConfidenceTrials, kModelTable},
    {"", "--columns", "LIST",
     "the table's columns, named as below, in the order given,\n"
     "parted by commas, such as model,k,aicc,delta_aicc,weight",
     "Without it the tsv, csv and json tables carry every column the options give them, and "
     "the Markdown and LaTeX tables those a paper prints: the model, K when it is read, the "
     "log-likelihood when --loglik-column gives it, the criterion, its difference, the weight "
     "and, with --sort, the cumulative weight (and in_confidence_set with --confidence). A "
     "column the options do not give, such as rank without --sort, is refused.\n"
     "With --average or --importance it names the columns of the table written in the model "
     "table's place, listed below too; where both write a table of their own (json, markdown, "
     "latex) it is refused.",
     [](CommandLine& line, const std::string& value, std::string& error) {
         // Each --columns replaces the list before it, so only the last one given counts; keys are
         // only split here and checked against the table written once all options are read.
         const auto keys = parseKeys(value);
         if (!keys) {
             error = "--columns takes column names parted by commas, not \"" + value + "\"";
             return false;
         }
         line.tableColumns = *keys;
         return true;
     },
     kColumnsTrials, kTables},
    {"", "--digits", "N",
     "the Markdown and LaTeX tables' decimals (0 to 6, 2 by\n"
     "default): N for the criterion, differences and ratios,\n"
     "N + 1 for weights, below which they read <0.001",
     "Every figure of a column has the same decimals, without a + sign, so that the figures "
     "line up on the point. The text report keeps its own forms.\n"
     "The tables of --average and --importance take it too: N decimals for their figures, "
     "N + 1 for the sums of weights.",
     [](CommandLine& line, const std::string& value, std::string& error) {
         // --digits has meaning only for the Markdown and LaTeX tables (kPaperTables); with
         // another format outputRefused names the option after parsing ends.
         line.digits = parseDigits(value);
         if (!line.digits)
             error = "--digits takes a whole number from 0 to " + std::to_string(kMostDigits) +
                     ", not \"" + value + "\"";
         return line.digits.has_value();
     },
     kDigitsTrials, kPaperTables},
    {"", "--rename", "OLD=NEW",
     "show the model, parameter or term named OLD as NEW in\n"
     "every table and format; again for more names",
     "OLD is matched whole and exactly; a name that is none of the file's changes nothing. Each "
     "name changes once, to the last NEW given for it, so that names may be swapped.",
     [](CommandLine& line, const std::string& value, std::string& error) {
         // The first '=' splits the value, so OLD can never hold '=', while NEW can. Valid needs
         // an '=', a non-empty OLD (equals != 0), a non-empty NEW (equals + 1 < size), NEW no
         // longer in bytes than ModelSet::kLongestName, and text that Utf8Text::repaired leaves as
         // it is. Worked: "A1=Global" is added; "=x" fails equals != 0, "x=" fails equals + 1 <
         // size, and "x" fails at npos before the other tests run. OLD has no length limit here.
         const std::size_t equals = value.find('=');
         const bool valid = equals != std::string::npos && equals != 0 &&
                            equals + 1 < value.size() &&
                            value.size() - equals - 1 <= ModelSet::kLongestName &&
                            Utf8Text::repaired(value) == value;
         if (valid)
             line.renames.add(value.substr(0, equals), value.substr(equals + 1));
         else
             error = messages::kRenameValue.text(
                 {{"value", value}, {"most", std::to_string(ModelSet::kLongestName)}});
         return valid;
     },
     kRenameTrials},
    {"", "--criterion", "C",
     "rank by aic (the default), aicc, bic, qaic or qaicc (any\n"
     "letter case), worked out from the AIC and K, the number\n"
     "of estimated parameters (the third field); the tables\n"
     "add the columns k and C, and delta_C takes the place of\n"
     "delta_aic",
     "K may come from another column with --k-column.\n"
     "The text report, the Markdown and LaTeX tables and the chart's title name the criterion "
     "(AICc, \u2206AICc).",
     [](CommandLine& line, const std::string& value, std::string& error) {
         // Criterion::kindNamed decides which spellings count; a refused name is reported with the
         // five kinds it is meant to accept.
         const auto kind = Criterion::kindNamed(value);
         if (!kind) {
             error = "unknown criterion \"" + value + "\" (use aic, aicc, bic, qaic or qaicc)";
             return false;
         }
         line.criterion = *kind;
         return true;
     },
     kCriterionTrials},
    {"", "--sample-size", "N",
     "the number of observations n, used by aicc, bic and\n"
     "qaicc; aic and qaic take it and leave it unused",
     "N is a whole number from 1 to 4503599627370496, one for the whole set. Taking it with "
     "every criterion lets a script loop over the criteria with one command line.",
     [](CommandLine& line, const std::string& value, std::string& error) {
         // The sample size is kept with every criterion; CommandLine's later check refuses it only
         // beside --n-column, and requires one of the two when the criterion needs n and no
         // --header could name a column of n.
         line.sampleSize = parseSampleSize(value);
         if (!line.sampleSize)
             error = "the sample size must be a whole number from 1 to 4503599627370496, not \"" +
                     value + "\"";
         return line.sampleSize.has_value();
     },
     kSampleSizeTrials},
    {"", "--c-hat", "C",
     "the overdispersion factor (1 or more), for qaic and qaicc;\n"
     "above 1 it counts as one more parameter (K + 1)",
     "",
     [](CommandLine& line, const std::string& value, std::string& error) {
         // c-hat is parsed whatever the criterion; the check after all options refuses it unless
         // the criterion is qaic or qaicc, and requires it for those two.
         line.cHat = parseCHat(value);
         if (!line.cHat)
             error = "c-hat must be a number of at least 1, such as 1.8, not \"" + value + "\"";
         return line.cHat.has_value();
     },
     kCHatTrials},
    {"", "--label", "NAME",
     "the values already are NAME (AICc from elsewhere, BIC,\n"
     "WAIC): ranked as read, under NAME in the columns and\n"
     "heading",
     "Only the names change: --label BIC gives the columns bic and delta_bic.",
     [](CommandLine& line, const std::string& value, std::string& error) {
         // isLabel only checks the form; --label is later refused with any criterion but aic, with
         // --loglik-column, and when its key equals another column's key in the tables.
         if (!isLabel(value)) {
             error = "a label is a letter followed by at most 15 letters, digits or "
                     "underscores, such as BIC, not \"" +
                     value + "\"";
             return false;
         }
         line.label = value;
         return true;
     },
     kLabelTrials},
    {"", "--header", "", "the first line names the columns; fields may be quoted",
     "Quoted fields are read as in RFC 4180, so a name may hold a comma, a tab or doubled "
     "quotes.",
     [](CommandLine& line, const std::string&, std::string&) {
         // Without --header every column named rather than numbered is refused after parsing,
         // since names are matched against the header line.
         line.header = true;
         return true;
     }},
    {"", "--delimiter", "D",
     "the fields' separator: tab, comma or semicolon; by default\n"
     "a tab or a comma, and with --header the header's own",
     "Files written by R's write.csv2 and by spreadsheets set to a decimal comma separate their "
     "fields by semicolons; a line that seems to do so is refused unless this says so.",
     [](CommandLine& line, const std::string& value, std::string& error) {
         // A refused word leaves the separator empty and so returns false; a comma separator
         // beside --decimal-comma is refused only after all options are read.
         line.separator = parseSeparator(value);
         if (!line.separator)
             error = "unknown delimiter \"" + value + "\" (use tab, comma or semicolon)";
         return line.separator.has_value();
     },
     kDelimiterTrials},
    {"", "--decimal-comma", "",
     "numbers are written with a decimal comma (204,5); the\n"
     "default with semicolons, as R's read.csv2 reads them",
     "Without --delimiter or --header, the fields are then separated by tabs.",
     [](CommandLine& line, const std::string&, std::string&) {
         // decimalComma has three states: empty when neither --decimal-comma nor --decimal-point
         // is given, else the last of them given, since each simply assigns.
         line.decimalComma = true;
         return true;
     }},
    {"", "--decimal-point", "",
     "numbers are written with a decimal point (204.5), even\n"
     "with semicolons",
     "",
     [](CommandLine& line, const std::string&, std::string&) {
         line.decimalComma = false;
         return true;
     }},
    {"", "--name-column", "C",
     "the columns of the name, the AIC and K, by number from 1\n"
     "or, with --header, by name; by default the first three,\n"
     "and with --header those named for them",
     "With --header a column is found by its name in any letter case: the model's from model, "
     "models, name or modnames, else a first column with no name (R's row names, pandas' "
     "index); the AIC from AIC, else a column of AICc, BIC, QAIC or QAICc values, ranked as "
     "they are under that name, else ln L from logLik, loglik or LL; K from K, df or npar; n "
     "from n or nobs. A column named for one of them, or for a weight or a difference, is "
     "never taken for another by its place. Two models of the same name are refused.\n"
     "One column chosen for two roles, by these options, --average or --terms-column, by one "
     "number or name or by a name and a number that the header makes one column, is a usage "
     "error.",
     [](CommandLine& line, const std::string& value, std::string& error) {
         // The four column options share setColumn and differ only in the field they fill; whether
         // two of them, --average or --terms-column pick one column is checked once all are read.
         return setColumn(line.nameColumn, value, error);
     },
     kNameColumnTrials},
    {"", "--aic-column", "C", "", "",
     [](CommandLine& line, const std::string& value, std::string& error) {
         return setColumn(line.aicColumn, value, error);
     },
     kAicColumnTrials},
    {"", "--k-column", "C", "", "",
     [](CommandLine& line, const std::string& value, std::string& error) {
         return setColumn(line.kColumn, value, error);
     },
     kKColumnTrials},
    {"", "--loglik-column", "C",
     "the column of each model's log-likelihood ln L, read in\n"
     "place of the AIC, which is then -2 ln L + 2K; K is read\n"
     "as for --criterion (the third field, or --k-column)",
     "Programs that print ln L and K rather than the AIC (as AICcmodavg's aictabCustom takes "
     "them) need no conversion; every criterion is worked out from that AIC. Whenever K is "
     "read, the tables add the columns k and log_likelihood, -(AIC - 2K)/2.",
     [](CommandLine& line, const std::string& value, std::string& error) {
         // --loglik-column replaces the AIC column, so CommandLine's later check refuses it beside
         // --aic-column or --label.
         return setColumn(line.logLikelihoodColumn, value, error);
     },
     kLoglikColumnTrials},
    {"", "--n-column", "C",
     "the column of each model's number of observations n, in\n"
     "place of --sample-size; a set whose n differ is refused",
     "Models compared by an information criterion must be fitted to the same observations, so "
     "the file is refused at the first line whose n differs from the first line's, naming "
     "both lines.",
     [](CommandLine& line, const std::string& value, std::string& error) {
         // --n-column gives each model's n, so it is refused beside --sample-size once all options
         // are read.
         return setColumn(line.nColumn, value, error);
     },
     kNColumnTrials},
    {"", "--average", "EST=SE",
     "instead of the model table, the parameter whose estimates\n"
     "are in column EST and standard errors in column SE,\n"
     "averaged over the weights: conditional (over the models\n"
     "that hold it) and full (0 where absent); again for more\n"
     "parameters",
     "A model without the parameter has an empty cell, NA or NaN in both columns. The standard "
     "errors are unconditional (Burnham and Anderson 2002, eq. 6.12, or eq. 4.9 with "
     "--se-formula old) and the limits are the average -/+ z SE.",
     addAverage, kAverageTrials},
    {"", "--se-formula", "F",
     "the unconditional standard error's formula: revised (the\n"
     "default, eq. 6.12) or old (eq. 4.9)",
     "",
     [](CommandLine& line, const std::string& value, std::string& error) {
         // Only the exact words revised and old map to a formula.
         if (value == "revised")
             line.seFormula = StandardErrorFormula::Revised;
         else if (value == "old")
             line.seFormula = StandardErrorFormula::Old;
         else
             error = "unknown standard error formula \"" + value + "\" (use revised or old)";
         return line.seFormula.has_value();
     },
     kSeFormulaTrials, kAverages},
    {"", "--ci-level", "L", "the level of the averages' limits (0 < L < 1; 0.95 by\ndefault)", "",
     [](CommandLine& line, const std::string& value, std::string& error) {
         // Same strict range as --confidence, 0 < L < 1; the option is used only where the
         // averages table is written (kAverages).
         line.ciLevel = parseLevel(value);
         if (!line.ciLevel)
             error = "the level of the limits must be a number between 0 and 1, such as 0.95, "
                     "not \"" +
                     value + "\"";
         return line.ciLevel.has_value();
     },
     kCiLevelTrials, kAverages},
    {"", "--importance", "",
     "instead of (or after) the averages, each term's sum of\n"
     "weights, ranked, with the number of models that hold it",
     "The terms come from --terms-column or, without it, from the estimate columns of --average: "
     "a term is in a model whose estimate cell is filled. Sums compare fairly only between terms "
     "held by equally many models; when the counts differ, standard error says so, as does the "
     "text report under the table.\n"
     "In tsv and csv, which hold one table, the terms of --average's columns add no table: the "
     "averages' models and sum_of_weights are their counts and sums. With --average and "
     "--terms-column there, it is refused: run the command once for each.",
     [](CommandLine& line, const std::string&, std::string&) {
         // --importance turns infers() on, so the model table gives way to the sums of weights,
         // alone or beside the averages.
         line.importance = true;
         return true;
     }},
    {"", "--terms-column", "C",
     "the column of each model's terms, parted by + as in R\n"
     "(\"age + sex + age:sex\", or \"age*sex\"); 1 or an empty\n"
     "cell holds none",
     "R's * and / are expanded as R expands them (\"a*b\" is a + b + a:b, \"a/b\" is a + a:b), "
     "with parentheses; a call such as I(x^2) is one term. A cell with ^, -, |, %in% or a lone . "
     "is refused.",
     [](CommandLine& line, const std::string& value, std::string& error) {
         // With kImportance outputs, --terms-column given without --importance is refused:
         // tablesWritten() then lacks the Importance bit, so Outputs::include is false.
         return setColumn(line.termsColumn, value, error);
     },
     kTermsColumnTrials, kImportance},
    {"", "--title", "TEXT",
     "the chart's title in place of the weights' name (\"AICc\n"
     "weights\"); an empty TEXT leaves the title out",
     "The file's name stays in the subtitle. A title too wide for the chart is set on more "
     "lines.",
     [](CommandLine& line, const std::string& value, std::string&) {
         // Any text is kept, an empty one included, which CommandLine's comment on title reads as
         // no title; the option has meaning only in the svg chart (kChart).
         line.title = value;
         return true;
     },
     kTitleTrials, kChart},
    {"", "--top", "N",
     "the best N (1 to 99): the chart draws N bars and one for\n"
     "the rest, with their number and total weight; the report\n"
     "and tables keep their first N rows, ranked as by --sort",
     "For the report and the tables --top implies --sort: the tables add the columns rank and "
     "cumulative_weight, which --columns may name. The rows kept have the weights, ranks and "
     "cumulative weights they have in the whole set.\n"
     "The table of --importance keeps its first N terms, ranked by their sums of weights. The "
     "averages of --average have no order of merit, so --top is refused with them alone; with "
     "--importance too, the averages' table keeps every parameter where the sums of weights have "
     "a table of their own, and in tsv and csv, where they join the averages' rows, it is "
     "refused.",
     [](CommandLine& line, const std::string& value, std::string& error) {
         // --top covers the model table and the importance table (kRankedRows), so given with
         // --average alone it is refused, as tablesWritten() holds only the Averages bit.
         line.top = parseTop(value);
         if (!line.top)
             error = "--top takes a whole number of models from 1 to " +
                     std::to_string(WeightChart::kMostBars) + ", not \"" + value + "\"";
         return line.top.has_value();
     },
     kTopTrials, kRankedRows},
    {"", "--weight-axis", "A",
     "the chart's weight axis: full, from 0 to 1 (the default),\n"
     "or fit, ending just past the largest weight",
     "The full axis makes a bar's length the model's share of the whole; a fitted axis, for "
     "sets whose weights are all small, says where it ends in its name.",
     [](CommandLine& line, const std::string& value, std::string& error) {
         // Only the exact words full and fit map to an axis.
         if (value == "full")
             line.weightAxis = CommandLine::WeightAxis::Full;
         else if (value == "fit")
             line.weightAxis = CommandLine::WeightAxis::Fitted;
         else
             error = "unknown weight axis \"" + value + "\" (use full or fit)";
         return line.weightAxis.has_value();
     },
     kWeightAxisTrials, kChart},
    {"-h", "--help", "", "show this help",
     "It lists these options and the columns of the tables, with two examples.",
     [](CommandLine& line, const std::string&, std::string&) {
         // Once action leaves Report, CommandLine::parse returns the line at once, so arguments
         // after --help are not read or checked and no file is required.
         line.action = CommandLine::Action::Help;
         return true;
     }},
    {"", "--version", "", "show the version", "",
     [](CommandLine& line, const std::string&, std::string&) {
         // Like --help, this stops parsing at once, so "--version --bogus" still shows the
         // version.
         line.action = CommandLine::Action::Version;
         return true;
     }},
};

} // namespace

// The exact long or short name matches and leaves inlineValue as it was. Otherwise only an option
// that takes a value matches "--long=value", and only its long name does: "--format=csv" sets
// inlineValue to "csv", "--formats" fails because the character after the name is 's', and
// "--sort=x" fails because --sort takes no value. "--format=" gives an empty inline value, which
// parse uses instead of reading the next argument.
bool CommandOption::isNamedBy(const std::string& arg,
                              std::optional<std::string>& inlineValue) const {
    if (arg == longName || (!shortName.empty() && arg == shortName))
        return true;
    if (!takesValue() || !arg.starts_with(longName) || arg.size() == longName.size() ||
        arg[longName.size()] != '=')
        return false;
    inlineValue = arg.substr(longName.size() + 1);
    return true;
}

// An option has meaning only when both the format and at least one table written are in its sets.
// Worked: --digits with -f csv fails the format test, so outputRefused reports it; --se-formula
// with only --importance fails the table test, since tablesWritten() then holds just the
// Importance bit.
bool CommandOption::Outputs::include(const CommandLine& line) const {
    return (formats & bit(line.format)) != 0 && (tables & line.tablesWritten()) != 0;
}

// Builds the phrase outputRefused puts after the option's name: formats first, each taken from
// kFormats and prefixed "-f ", then tables from kTableNames, joined by " with ". A set that covers
// every format or every table adds nothing for that side.
std::string CommandOption::Outputs::described() const {
    std::vector<std::string_view> names;
    // Joins the collected names as "a", "a and b" or "a, b and c" after the prefix, then empties
    // names, so the same vector serves the tables after the formats.
    const auto list = [&names](std::string_view first) {
        std::string text(first);
        for (std::size_t i = 0; i < names.size(); ++i)
            text.append(i == 0 ? "" : i + 1 == names.size() ? " and " : ", ").append(names[i]);
        // Tries the entries of kFormats in order and returns the first whose name equals the text
        // exactly, so matching is case-sensitive: "csv" gives Format::Csv, while "CSV" or "html"
        // give no format and the --format lambda writes the error listing the seven names.
        names.clear();
        return text;
    };
    for (const FormatName& format : kFormats)
        if (formats != kEveryFormat && (formats & bit(format.format)) != 0)
            names.push_back(format.name);
    // Worked: Markdown and LaTeX bits give "-f markdown and latex"; the Models and Importance
    // table bits, with every format allowed, give "the model table and --importance".
    std::string text = names.empty() ? std::string() : list("-f ");
    for (const TableName& table : kTableNames)
        if (tables != kEveryTable && (tables & bit(table.table)) != 0)
            names.push_back(table.name);
    if (!names.empty())
        text += (text.empty() ? "" : " with ") + list("");
    return text;
}

// The entries keep their help order, and CommandLine::parse takes the first one whose isNamedBy
// matches.
std::span<const CommandOption> CommandOption::all() {
    return kOptions;
}

// Expects every Format to have an entry in kFormats, since the entry found is read without testing
// for the end of the table.
std::string_view CommandOption::formatName(CommandLine::Format format) {
    const auto named = std::find_if(std::begin(kFormats), std::end(kFormats),
                                    [&](const FormatName& f) { return f.format == format; });
    return named->name;
}

} // namespace ostrel

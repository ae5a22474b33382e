// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CommandReference.h"

#include "averaging/AveragingTables.h"
#include "cli/CommandOption.h"
#include "messages/Messages.h"
#include "text/ManualText.h"
#include "writing/TableColumn.h"

#include <algorithm>
#include <vector>

namespace ostrel {
namespace {

// An example: what it shows, the command, and what the command writes (a test runs it and
// compares). Lines of the first two are parted by '\n' where --help breaks them.
struct Example {
    // Lines are parted by '\n'; --help keeps them as they are, while the manual page's roff fills
    // them into one paragraph, to which manualParagraph adds no full stop, since each of these
    // ends with ':' or '.'.
    std::string_view about;
    // In --help the lines are joined by a backslash, a newline and an eight-space indent, as a
    // shell continues a command; the manual page joins them with spaces on one bold line.
    std::string_view command;
    // Tab-separated rows, each ending in '\n'; empty rows are skipped when written, and the manual
    // page passes the whole text to ManualText::tabStops as well.
    std::string_view output;
};

// This order is the order of the examples in both --help and the manual page.
constexpr Example kExamples[] = {
    {"A ranked table, some of its columns, for the models of the documentation's\n"
     "example (examples/worked-example.txt):",
     "ostrel-report --confidence 0.9 -f tsv worked-example.txt | cut -f 1,2,4,7-9",
     "model\taic\tweight\trank\tcumulative_weight\tin_confidence_set\n"
     "A2\t202\t0.6093738418751871\t1\t0.6093738418751871\ttrue\n"
     "A1\t204\t0.2241761084135387\t2\t0.8335499502887258\ttrue\n"
     "B1\t206\t0.08246978148716129\t3\t0.9160197317758871\ttrue\n"
     "B2\t206\t0.08246978148716129\t3\t0.9984895132630484\ttrue\n"
     "C1\t214\t0.0015104867369516615\t5\t1\tfalse\n"},
    {"The same models ranked by AICc for n = 20 observations, each model's K in the\n"
     "third field (examples/worked-example-k.txt): A2, best by AIC, has six parameters\n"
     "and falls to third.",
     "ostrel-report --criterion aicc --sample-size 20 --sort -f tsv\n"
     "worked-example-k.txt | cut -f 1-3,6,7",
     "model\taic\tk\tdelta_aicc\tweight\n"
     "A1\t204\t2\t0\t0.6464786040808008\n"
     "B1\t206\t3\t2.7941176470588234\t0.1598892325833875\n"
     "A2\t202\t6\t3.755656108597285\t0.09886072568292911\n"
     "B2\t206\t4\t3.9607843137254903\t0.08922381121173158\n"
     "C1\t214\t1\t9.516339869281046\t0.005547626441151\n"},
    {"The same models as R's write.csv2 writes them, with row names, quotes and\n"
     "semicolons (examples/worked-example-k-csv2.csv): the header shows the\n"
     "separator, and semicolons bring the decimal comma, as in R's read.csv2.",
     "ostrel-report --header --criterion aicc --sample-size 20 -f tsv\n"
     "worked-example-k-csv2.csv | cut -f 1,3,5,6",
     "model\tk\taicc\tdelta_aicc\n"
     "A1\t2\t204.7058823529412\t0\n"
     "A2\t6\t208.46153846153845\t3.755656108597285\n"
     "B1\t3\t207.5\t2.7941176470588234\n"
     "B2\t4\t208.66666666666666\t3.9607843137254903\n"
     "C1\t1\t214.22222222222223\t9.516339869281046\n"},
    {"The same models by their log-likelihoods ln L and K, as AICcmodavg's\n"
     "aictabCustom takes them (examples/worked-example-loglik.tsv): the AIC is\n"
     "-2 ln L + 2K, and the figures are those of the AIC values.",
     "ostrel-report --header --loglik-column logLik --k-column K\n"
     "--criterion aicc --sample-size 20 --sort -f tsv\n"
     "worked-example-loglik.tsv | cut -f 1-4,6",
     "model\taic\tk\tlog_likelihood\tdelta_aicc\n"
     "A1\t204\t2\t-100\t0\n"
     "B1\t206\t3\t-100\t2.7941176470588234\n"
     "A2\t202\t6\t-95\t3.755656108597285\n"
     "B2\t206\t4\t-99\t3.9607843137254903\n"
     "C1\t214\t1\t-106\t9.516339869281046\n"},
    {"Two parameters averaged over four models (examples/averaging-example.tsv):\n"
     "b_sex is absent from two of them, which weigh 0.41 together, so its full\n"
     "average (0 where absent) is well below its conditional one; b_age's absent\n"
     "models weigh only 0.04.",
     "ostrel-report --header --average b_age=se_age --average b_sex=se_sex\n"
     "-f tsv averaging-example.tsv | cut -f 1,4,5,8",
     "parameter\testimate\tse\tfull_estimate\n"
     "b_age\t0.5583001734869507\t0.11483223245238909\t0.5350616196639091\n"
     "b_sex\t1.3270389925783035\t0.4171212319853574\t0.7772817650315164\n"},
    {"The sum of the weights of the models that hold each term, from the file's\n"
     "column of formulas:",
     "ostrel-report --header --importance --terms-column terms -f tsv\n"
     "averaging-example.tsv",
     "term\tmodels\tsum_of_weights\n"
     "age\t2\t0.9583762375033816\n"
     "sex\t2\t0.5857263949127343\n"},
};

// The tables of --average and --importance, each with the words that introduce its columns,
// lines parted by '\n' where --help breaks them.
struct SummaryColumns {
    // Both headings end with ':', so manualParagraph adds no full stop to them.
    std::string_view heading;
    // Called anew for each listing, so --help and the manual page each build their own vector of
    // columns.
    std::vector<SummaryTable::Column> (*columns)();
};

// The --average table comes first in both --help and the manual page.
const SummaryColumns kSummaryColumns[] = {
    {"Columns of the table of --average (in tsv and csv with --importance and no\n"
     "--terms-column, its models and sum_of_weights are the importance's too):",
     AveragingTables::averageColumns},
    {"Columns of the table of --importance:", AveragingTables::importanceColumns},
};

// Column meanings are filled to kHelpWidth - kColumnIndent = 55 characters, so with their 24-space
// indent each line ends by column 79; option help is not filled, and its breaks come only from the
// '\n' in the help texts.
constexpr std::size_t kHelpWidth = 79;
constexpr std::size_t kOptionIndent = 22;
constexpr std::size_t kColumnIndent = 24;

// One entry of the options: the options that share a help text, the first with it and the
// ones after it with none.
struct OptionEntry {
    // Never empty: optionEntries starts each entry with one option, and help() and details() read
    // the first.
    std::vector<const CommandOption*> options;
    // The help's lines, parted by '\n', and the outputs of an option used only by some.
    std::string help() const {
        const CommandOption& first = *options.front();
        std::string text(first.help);
        // Only the first option's outputs are shown; the outputs of the options after it in the
        // entry are not read.
        if (!first.outputs.all())
            text += "\n" + messages::kOptionOutputs.text({{"outputs", first.outputs.described()}});
        return text;
    }
    std::string_view details() const { return options.front()->details; }
};

std::vector<OptionEntry> optionEntries() {
    std::vector<OptionEntry> entries;
    for (const CommandOption& option : CommandOption::all()) {
        // An option without help joins the entry before it; if it is the very first in all(),
        // there is none, so it opens an entry of its own with an empty help.
        if (option.help.empty() && !entries.empty())
            entries.back().options.push_back(&option);
        else
            entries.push_back({{&option}});
    }
    return entries;
}

// An entry of --help: the names, then the lines of the meaning at `indent`, the first beside
// the names when they leave room.
std::string helpEntry(std::string names, const std::vector<std::string>& lines,
                      std::size_t indent) {
    // Names shorter than the indent are padded so the first line sits beside them: "  -n, --count
    // N" has 15 characters and becomes 22. Names of exactly the indent or longer would touch or
    // overrun the meaning, so it starts on the next line instead.
    if (names.size() < indent)
        names.resize(indent, ' ');
    else
        names += "\n" + std::string(indent, ' ');
    // With no lines the entry is just the padded names and a newline.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            names += "\n" + std::string(indent, ' ');
        names += lines[i];
    }
    return names + "\n";
}

std::string optionNames(const OptionEntry& entry) {
    // Six spaces are "  " plus the width of "-n, ", so a long name without a short one lines up
    // with the long names that follow short ones.
    std::string names = entry.options.front()->shortName.empty() ? "      " : "  ";
    for (const CommandOption* option : entry.options) {
        // Options that share an entry are listed on one line, parted by ", ".
        if (option != entry.options.front())
            names += ", ";
        if (!option->shortName.empty())
            names.append(option->shortName).append(", ");
        names += option->longName;
        if (option->takesValue())
            names.append(" ").append(option->valueName);
    }
    return names;
}

// The condition of a column shown only in some tables, as the help lists it: "(--sort)".
std::string shownWith(TableColumn::Shown shown) {
    const std::string_view condition = TableColumn::condition(shown);
    // A column shown in every table has an empty condition and gets no parentheses, and
    // helpColumns then adds no space before its meaning.
    return condition.empty() ? std::string() : "(" + std::string(condition) + ")";
}

// A paragraph of the manual page from a help text, its lines filled into one with a full stop
// at the end, then the sentences only the page has, each on a line of its own as roff wants
// them.
std::string manualParagraph(std::string_view help, std::string_view details) {
    std::string text;
    // Each line goes through ManualText::roff and onto a line of its own; roff fills them into one
    // paragraph.
    for (const std::string& line : ManualText::split(help, '\n'))
        text.append(ManualText::roff(line)).append("\n");
    // text ends in '\n', so its last character of content is at size - 2; an empty help leaves
    // text empty and counts as ending in '.', so nothing is added. "a table:" keeps its colon,
    // while "the count" becomes "the count." with the stop put before the final newline.
    if (const char last = text.size() > 1 ? text[text.size() - 2] : '.'; last != '.' && last != ':')
        text.insert(text.size() - 1, ".");
    if (!details.empty())
        for (const std::string& sentence : ManualText::split(details, '\n'))
            text.append(ManualText::roff(sentence)).append("\n");
    return text;
}

std::string manualOptionTag(const OptionEntry& entry) {
    std::string tag;
    for (const CommandOption* option : entry.options) {
        if (!tag.empty())
            tag += ", ";
        if (!option->shortName.empty())
            tag.append("\\fB").append(ManualText::roff(option->shortName)).append("\\fR, ");
        // Short and long name in bold, parted by ", " in roman, then the value name in italics:
        // for "-n, --count N", -n and --count are bold and N italic.
        tag.append("\\fB").append(ManualText::roff(option->longName)).append("\\fR");
        if (option->takesValue())
            tag.append(" \\fI").append(ManualText::roff(option->valueName)).append("\\fR");
    }
    return tag;
}

// A command in bold on one line, which the page breaks between words if it must.
std::string manualCommand(std::string_view command) {
    // All the command's lines go on the one .B line, parted by a space where --help breaks them.
    std::string text = ".B";
    for (const std::string& line : ManualText::split(command, '\n'))
        text += " " + ManualText::roff(line);
    return text + "\n";
}

// Replaces the one line `mark` in `page` by `text`; false when the line is not there once.
bool replaceLine(std::string& page, std::string_view mark, const std::string& text) {
    // The mark counts only as a whole line with a newline on each side, so a mark on the page's
    // first line, or on a last line without a newline, is not found.
    const std::string line = "\n" + std::string(mark) + "\n";
    const std::size_t at = page.find(line);
    // The second search starts one past the first find, so a mark repeated on the very next line,
    // sharing the newline between them, is still caught.
    if (at == std::string::npos || page.find(line, at + 1) != std::string::npos)
        return false;
    // Keeps the newline before the mark and replaces the mark with its own newline: for page
    // "a\nX\nb" and mark "X", at is 1 and "X\n" gives way to text, so text must end in '\n' for
    // "b" to stay on a line of its own.
    page.replace(at + 1, line.size() - 1, text);
    return true;
}

} // namespace

std::string CommandReference::helpOptions() {
    std::string list;
    // Options are listed in the order of CommandOption::all(), each at indent 22.
    for (const OptionEntry& entry : optionEntries())
        list += helpEntry(optionNames(entry), ManualText::split(entry.help(), '\n'), kOptionIndent);
    return list;
}

std::string CommandReference::helpColumns() {
    std::string list;
    for (const TableColumn& column : TableColumn::all()) {
        // A conditional column reads "(--sort) " followed by its meaning before the whole is
        // filled.
        std::string meaning(shownWith(column.shown));
        if (!meaning.empty())
            meaning += ' ';
        meaning += column.meaning;
        list += helpEntry("  " + column.helpKey(),
                          ManualText::filled(meaning, kHelpWidth - kColumnIndent), kColumnIndent);
    }
    return list;
}

std::string CommandReference::helpSummaryColumns() {
    std::string list;
    for (const SummaryColumns& table : kSummaryColumns) {
        // Each table begins after a blank line with its heading, its lines kept where the heading
        // breaks them.
        list.append("\n").append(table.heading).append("\n");
        for (const SummaryTable::Column& column : table.columns())
            list += helpEntry("  " + std::string(column.key),
                              ManualText::filled(column.meaning, kHelpWidth - kColumnIndent),
                              kColumnIndent);
    }
    return list;
}

std::string CommandReference::helpExamples() {
    std::string text;
    for (const Example& example : kExamples) {
        // Each example opens with a blank line, its description, another blank line and the
        // command behind a "$" prompt.
        text.append("\n").append(example.about).append("\n\n  $ ");
        const std::vector<std::string> command = ManualText::split(example.command, '\n');
        for (std::size_t i = 0; i < command.size(); ++i)
            text.append(i > 0 ? " \\\n        " : "").append(command[i]);
        text += "\n";
        for (const std::string& row : ManualText::split(example.output, '\n'))
            if (!row.empty())
                text.append("  ").append(row).append("\n");
    }
    return text;
}

std::string CommandReference::manualOptions() {
    std::string text;
    for (const OptionEntry& entry : optionEntries())
        text += ".TP\n" + manualOptionTag(entry) + "\n" +
                manualParagraph(entry.help(), entry.details());
    return text;
}

std::string CommandReference::manualColumns() {
    std::string text;
    for (const TableColumn& column : TableColumn::all()) {
        // The column's key in bold, then its condition, such as "(--sort)", in roman on the same
        // tag line.
        text += ".TP\n\\fB" + ManualText::roff(column.helpKey()) + "\\fR";
        if (const std::string shown = shownWith(column.shown); !shown.empty())
            text += " " + ManualText::roff(shown);
        text += "\n" + manualParagraph(column.meaning, {});
    }
    for (const SummaryColumns& table : kSummaryColumns) {
        // Each summary table is introduced by its heading as a plain paragraph, then one .TP per
        // column.
        text += ".PP\n" + manualParagraph(table.heading, {});
        for (const SummaryTable::Column& column : table.columns())
            text += ".TP\n\\fB" + ManualText::roff(column.key) + "\\fR\n" +
                    manualParagraph(column.meaning, {});
    }
    return text;
}

std::string CommandReference::manualExamples() {
    std::string text;
    for (const Example& example : kExamples) {
        // The output goes between .nf and .fi so roff keeps its lines as they are, preceded by
        // what ManualText::tabStops makes of the rows; .DT after .fi restores roff's default tab
        // stops.
        text += manualParagraph(example.about, {}) + ".PP\n" + manualCommand(example.command) +
                ".nf\n" + ManualText::tabStops(example.output) + "\n";
        for (const std::string& row : ManualText::split(example.output, '\n'))
            if (!row.empty())
                text += ManualText::roff(row) + "\n";
        text += ".fi\n.DT\n.PP\n";
    }
    return text;
}

std::optional<std::string> CommandReference::manualPage(std::string_view source) {
    std::string page(source);
    // Each mark must be on the page exactly once. The replacements run in this order and stop at
    // the first failure, which returns no page at all, and each later mark is looked for in the
    // page as the earlier replacements left it.
    if (!replaceLine(page, kOptionsMark, manualOptions()) ||
        !replaceLine(page, kColumnsMark, manualColumns()) ||
        !replaceLine(page, kExamplesMark, manualExamples()))
        return std::nullopt;
    return page;
}

} // namespace ostrel

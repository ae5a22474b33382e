// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "messages/UserMessage.h"

// Every sentence that the window and ostrel-report show about the count, the data and the output,
// in one table so that both say the same thing for the same fault. A new message is one more row;
// its {marks} are filled where it is shown (see UserMessage).
namespace ostrel::messages {

// The count typed in the window; the window's first two messages end in CR LF.
inline constexpr UserMessage kNoCount{"Please enter the number of models in the set (2-99).\r\n"};
inline constexpr UserMessage kBadCount{
    "Please enter a valid number of models in the set (2-99).\r\n"};

// No value lies below the sentinel. ostrel-report follows it with the sentinel itself. {values}
// is what the values are called: AIC in the window, or the criterion ostrel-report ranks by.
inline constexpr UserMessage kNoLowAic{"Sorry, can't find low {values} value. Check the data."};
inline constexpr UserMessage kNoneBelowSentinel{"No {values} value lies below {sentinel}."};

// A line of a model-set file refused: {line} counts from 1, {field} is the AIC field as quoted,
// {meant} the number the field was taken to mean, {values} as above.
inline constexpr UserMessage kNoAicValue{"Line {line} holds no {values} value. Check the data."};
inline constexpr UserMessage kNoAicInField{
    "Line {line} holds no {values} value (\"{field}\"). Check the data."};
inline constexpr UserMessage kCommaInAic{"Line {line} holds \"{field}\": write decimal numbers "
                                         "with a point and no thousands separator ({meant})."};
inline constexpr UserMessage kUnclearCommaInAic{
    "Line {line} holds \"{field}\": write decimal numbers with a point and no thousands "
    "separator."};
inline constexpr UserMessage kNoLogLikelihood{
    "Line {line} holds no log-likelihood value. Check the data."};
inline constexpr UserMessage kNoLogLikelihoodInField{
    "Line {line} holds no log-likelihood value (\"{field}\"). Check the data."};
inline constexpr UserMessage kAicOutOfRange{
    "Line {line}: the {values} value is out of range. Check the data."};
inline constexpr UserMessage kLineTooLong{"Line {line} is longer than 1 MiB. Check the data."};
inline constexpr UserMessage kMissingLine{
    "Line {line} is missing: the file ends before the number of models. Check the data."};
inline constexpr UserMessage kReadFailed{"Line {line} could not be read from the file."};

// K, the number of estimated parameters, for a criterion other than the AIC: {field} as quoted,
// {most} the largest K taken; {criterion} is AICc or QAICc, {beyond} 1, or 2 when c-hat counts
// as a parameter, and {n} the sample size.
inline constexpr UserMessage kNoKValue{"Line {line} holds no K value. Check the data."};
inline constexpr UserMessage kBadKValue{
    "Line {line} holds K \"{field}\": K, the number of estimated parameters, must be a whole "
    "number from 0 to {most}."};
inline constexpr UserMessage kTooManyParameters{
    "Line {line}: {criterion} needs more observations than K + {beyond} (n = {n}, K = {k})."};

// Each model's number of observations n, from a column of its own: {field} as quoted, {most}
// the largest n taken; {first} and {firstN} the line that gave the first n and that n.
inline constexpr UserMessage kNoNValue{"Line {line} holds no n value. Check the data."};
inline constexpr UserMessage kBadNValue{
    "Line {line} holds n \"{field}\": n, the number of observations, must be a whole number "
    "from 1 to {most}."};
inline constexpr UserMessage kUnequalSampleSizes{
    "Line {line} gives n = {n} but line {first} gives n = {firstN}: models fitted to different "
    "observations cannot be compared by these criteria."};

// A file with a header: a quoted field left open, and a column the header lacks (a usage
// error); {columns} lists the header's names, each quoted.
inline constexpr UserMessage kUnclosedQuote{
    "Line {line} holds a quoted field that is not closed on the line. Check the data."};
inline constexpr UserMessage kNoSuchColumn{
    "the header has no column {column}; its columns are {columns}."};
// A name the header gives more than one column (a usage error); {columns} their numbers.
inline constexpr UserMessage kAmbiguousColumn{
    "the columns {columns} of the header share the name {column}: choose one by its number."};

// A header in which no column, or more than one, can be found for a role (usage errors):
// {columns} lists the header's names, each quoted, {names} the names that give the role,
// {positions} the numbers of the columns that share it and {option} the option that chooses one.
inline constexpr UserMessage kNoColumnForNames{
    "the header names no column of the models' names ({names}); its columns are {columns}: "
    "choose one with --name-column C."};
inline constexpr UserMessage kNoColumnForValues{
    "the header names no column of the values ({aic}; another criterion's: {criteria}; or ln "
    "L: {loglik}); its columns are {columns}: choose one with --aic-column C, or --loglik-column "
    "C for ln L."};
inline constexpr UserMessage kNoColumnForLabel{
    "the header names no column {values}; its columns are {columns}: choose the values' column "
    "with --aic-column C."};
inline constexpr UserMessage kNoColumnForK{
    "the header names no column of K ({names}); its columns are {columns}: choose one with "
    "--k-column C."};
inline constexpr UserMessage kNoColumnForN{
    "the criterion needs the sample size n, and the header names no column of it ({names}); its "
    "columns are {columns}: give it with --sample-size N or --n-column C."};
inline constexpr UserMessage kColumnsShareRole{
    "the columns {positions} of the header are each named {names}: choose one with {option}."};

// One column chosen by the options for two roles (a usage error): {column} as shown, "2" or
// "2 (\"AIC\")", {first} and {second} the roles with their options, such as "the names
// (--name-column)" or "the estimate of --average b_age=se_age".
inline constexpr UserMessage kColumnChosenTwice{
    "the column {column} is chosen for both {first} and {second}: choose a column of its own for "
    "each."};

// ostrel-report's words after a refused field: the column it was read from, as "2" or
// "2 ("AIC")", and the option that chooses another; {values} as above.
inline constexpr UserMessage kValuesReadFrom{
    "The {values} values were read from column {column}; choose their column with --aic-column "
    "C."};
inline constexpr UserMessage kLogLikelihoodReadFrom{
    "The log-likelihoods were read from column {column}; choose their column with "
    "--loglik-column C."};
inline constexpr UserMessage kKReadFrom{
    "K was read from column {column}; choose its column with --k-column C."};
inline constexpr UserMessage kNReadFrom{
    "n was read from column {column}; choose its column with --n-column C."};
inline constexpr UserMessage kUseDecimalComma{
    "To read numbers written with a decimal comma, use --decimal-comma."};

// Two models of one name ({field}, as quoted), which no ranking or average can tell apart.
inline constexpr UserMessage kRepeatedName{
    "Line {line} names the model \"{field}\" that line {first} names too: give each model a "
    "name of its own."};

// A cell read beside the name and the value, such as an estimate or its standard error:
// {column} is the column as shown (its name quoted, or its number), {field} the cell as quoted.
inline constexpr UserMessage kNoCell{
    "Line {line} ends before the column {column}. Check the data."};
inline constexpr UserMessage kNotANumber{
    "Line {line} holds \"{field}\" in the column {column}: write a number, or leave the cell "
    "empty (or NA) where the model lacks it."};
// Fields parted by semicolons where a tab or a comma parts them, {field} the line as quoted;
// numbers with a decimal comma. ostrel-report follows the first with the option that reads
// such a file.
inline constexpr UserMessage kSemicolonFields{
    "Line {line} seems to have its fields separated by semicolons (\"{field}\"). Check the "
    "data."};
inline constexpr UserMessage kReadWithSemicolons{
    "To read fields separated by semicolons, use --delimiter semicolon."};
// ostrel-report's words after a refused line 1 that reads as column names.
inline constexpr UserMessage kUseHeader{"If line 1 names the columns, use --header."};
inline constexpr UserMessage kPointWithDecimalComma{
    "Line {line} holds \"{field}\": with a decimal comma, write decimal numbers with a comma and "
    "no thousands separator."};
inline constexpr UserMessage kDecimalCommaAmongCommas{
    "a decimal comma cannot be read in fields separated by commas; choose --delimiter "
    "semicolon or tab"};

// A model-set file refused as a whole: {file} is its name, {reason} the system's words.
inline constexpr UserMessage kTooFewModels{
    "The file holds fewer than {fewest} models. Check the data."};
inline constexpr UserMessage kCannotOpen{"Cannot open \"{file}\": {reason}."};
inline constexpr UserMessage kIsAFolder{"it is a folder, not a file"};
inline constexpr UserMessage kNotARegularFile{
    "it is a named pipe, a device or a socket, not a regular file"};
inline constexpr UserMessage kOutOfMemory{
    "Not enough memory: it ran out after {models} models were read."};
inline constexpr UserMessage kChangedWhileRead{
    "The file changed while it was read: read it again once nothing writes to it."};

// ostrel-report's output failed: {reason} is the system's words.
inline constexpr UserMessage kOutputNotWritten{"the output could not be written"};
inline constexpr UserMessage kOutputNotWrittenBecause{"the output could not be written: {reason}"};
inline constexpr UserMessage kOutOfMemoryWriting{"Not enough memory to write the output."};

// A parameter averaged over the models: {column} is a column as shown ("b_age" quoted, or its
// number), {filled} and {empty} the two columns of a pair, {value} the number read.
inline constexpr UserMessage kHalfEmptyPair{
    "Line {line}: column {filled} holds a value but column {empty} is empty; give an estimate "
    "and its standard error together, or leave both empty."};
inline constexpr UserMessage kEstimateNotFinite{
    "Line {line}: the estimate in column {column} is not a finite number. Check the data."};
inline constexpr UserMessage kStandardErrorNotFinite{
    "Line {line}: the standard error in column {column} is not a finite number. Check the data."};
inline constexpr UserMessage kNegativeStandardError{
    "Line {line}: the standard error in column {column} is negative ({value}). Check the data."};
inline constexpr UserMessage kHeldByNoModel{
    "No model holds the parameter of column {column}: the column is empty on every line."};
inline constexpr UserMessage kHeldByNoWeight{
    "Every model that holds the parameter of column {column} has a weight of 0, so the "
    "parameter has no average over them."};

// The terms of the models: {column} is the terms column as shown, {operator} the formula
// operator as written; {fewest} and {most} count the models that hold a term.
inline constexpr UserMessage kOperatorNotExpanded{
    "Line {line}: the terms in column {column} use \"{operator}\", which is not expanded here "
    "(only +, :, * and / are, with parentheses); write the terms out joined by +, such as "
    "a + b + a:b."};
inline constexpr UserMessage kTooManyTerms{
    "Line {line}: the terms in column {column} expand at \"{operator}\" to more than {most} "
    "terms; write the model's terms out joined by +."};
inline constexpr UserMessage kUnequalCounts{
    "The terms are held by {fewest} to {most} models: sums of weights compare fairly only "
    "between terms held by equally many models (Burnham and Anderson 2002)."};

// The columns of a table asked for by --columns (usage errors): {column} the name given,
// {table} the table's ("averages"), {columns} the names it has, parted by commas; {format} the
// format asked for.
inline constexpr UserMessage kNoColumnInTable{
    "no column \"{column}\" in the {table} table (use {columns})"};
inline constexpr UserMessage kColumnNamedTwice{"the column \"{column}\" is named twice"};
// --rename's value refused (a usage error): {value} as given, {most} the longest name in bytes.
inline constexpr UserMessage kRenameValue{
    "--rename takes a name and the name to show in its place as OLD=NEW, neither empty, NEW "
    "valid UTF-8 of at most {most} bytes, not \"{value}\""};
inline constexpr UserMessage kColumnsOfTwoTables{
    "--columns names the columns of one table, and --average with --importance writes two in "
    "{format}: run the command once for each table"};
// --average with --importance whose terms are a column of their own: their rows are not the
// averages' rows, and a TSV or CSV file holds one table.
inline constexpr UserMessage kOneTableAFile{
    "{format} holds one table, and the sums of weights of --terms-column's terms are not rows of "
    "the averages: run the command twice, once with --average and once with --importance"};
// An option given for an output it has no meaning in (a usage error), and the line of --help
// that lists the outputs of an option used only by some: {option} its name, "--digits";
// {outputs} the outputs, "-f markdown and latex".
inline constexpr UserMessage kUsedOnlyBy{"{option} is used only by {outputs}"};
inline constexpr UserMessage kOptionOutputs{"(used only by {outputs})"};

// Any message above about a named file.
inline constexpr UserMessage kInFile{"{file}: {message}"};

} // namespace ostrel::messages

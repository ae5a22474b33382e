// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReportCommand.h"

#include "Messages.h"
#include "ModelFileReader.h"
#include "ModelSet.h"
#include "OstrelVersion.h"
#include "Report.h"
#include "Statistics.h"
#include "TableExport.h"

#include <array>
#include <clocale>
#include <ctime>
#include <filesystem>
#include <string>

namespace ostrel {
namespace {

constexpr const char* kProgram = "ostrel-report";

std::string timeText(const std::tm& when, const char* form) {
    std::array<char, 64> buffer{};
    const std::size_t length = std::strftime(buffer.data(), buffer.size(), form, &when);
    return std::string(buffer.data(), length);
}

// The user's short date form, as the desktop program shows it, and hours and minutes.
ReportStamp stampNow(const std::string& fileText) {
    std::setlocale(LC_TIME, "");
    const std::time_t now = std::time(nullptr);
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    return {timeText(local, "%x"), timeText(local, "%H:%M"), fileText};
}

// The window's sentence, then the sentinel, which the window does not name.
std::string noLowAic(const std::filesystem::path& file) {
    const std::string sentinel = std::to_string(static_cast<long long>(kAicSentinel));
    const std::string sentence = messages::kNoLowAic.text() + " " +
                                 messages::kNoneBelowSentinel.text({{"sentinel", sentinel}});
    return messages::kInFile.text(
        {{"file", ModelFileReader::displayName(file)}, {"message", sentence}});
}

} // namespace

int ReportCommand::run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::string error;
    const std::optional<CommandLine> line = CommandLine::parse(args, error);
    if (!line) {
        err << kProgram << ": " << error << "\n"
            << "Try '" << kProgram << " --help' for more information.\n";
        return kUsageError;
    }
    switch (line->action) {
    case CommandLine::Action::Help:
        out << CommandLine::usage();
        return kSuccess;
    case CommandLine::Action::Version:
        out << kProgram << " " << kShortVersion << "\n";
        return kSuccess;
    case CommandLine::Action::Report:
        break;
    }
    return report(*line, out, err);
}

int ReportCommand::report(const CommandLine& line, std::ostream& out, std::ostream& err) {
    ModelSet set;
    if (const auto failure = ModelFileReader::read(line.file, line.count, set)) {
        err << kProgram << ": " << *failure << "\n";
        return kDataRefused;
    }
    if (!computeStatistics(set)) {
        err << kProgram << ": " << noLowAic(line.file) << "\n";
        return kDataRefused;
    }
    // Every refusal comes before this point, so stdout only ever gets a whole result.
    switch (line.format) {
    case CommandLine::Format::Text:
        out << Report::build(set, stampNow(ModelFileReader::displayName(line.file)));
        break;
    case CommandLine::Format::Tsv:
        TableExport::writeTsv(out, set);
        break;
    case CommandLine::Format::Json:
        TableExport::writeJson(out, set);
        break;
    }
    out.flush();
    return out ? kSuccess : kDataRefused;
}

} // namespace ostrel

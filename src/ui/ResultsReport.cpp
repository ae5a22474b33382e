// SPDX-License-Identifier: GPL-3.0-or-later
#include "ResultsReport.h"

#include "LineEnds.h"
#include "ModelFileReader.h"
#include "Report.h"

#include <QDateTime>
#include <QLocale>
#include <QTextCursor>
#include <QTextEdit>

namespace ostrel {
namespace {

ReportStamp stampNow(const std::filesystem::path& file) {
    const QDateTime now = QDateTime::currentDateTime();
    const QLocale locale = QLocale::system();
    return ReportStamp{.dateText = locale.toString(now.date(), QLocale::ShortFormat).toStdString(),
                       .timeText = locale.toString(now.time(), QLocale::ShortFormat).toStdString(),
                       .fileText = ModelFileReader::displayName(file)};
}

} // namespace

void appendReport(QTextEdit* area, const ModelSet& set, const std::filesystem::path& file) {
    const QString report = LineEnds::toParagraphs(Report::build(set, stampNow(file)));
    QTextCursor end(area->document());
    end.movePosition(QTextCursor::End);
    end.insertText(report);
}

} // namespace ostrel

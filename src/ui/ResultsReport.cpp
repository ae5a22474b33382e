// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ResultsReport.h"

#include "app/LineEnds.h"
#include "files/ModelFileReader.h"
#include "text/Utf8Text.h"
#include "writing/Report.h"

#include <QAbstractTextDocumentLayout>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <algorithm>

namespace ostrel {
namespace {

constexpr QChar kFirstStrongIsolate(0x2068);
constexpr QChar kPopDirectionalIsolate(0x2069);

// A name written right to left takes the blanks and figures after it into its run, and its row
// would show the columns in reverse. Such a name is isolated, as Unicode's bidirectional
// algorithm allows, so that the figures keep their order. Only the area's text holds the
// isolate's two marks: the report stays as ostrel-report writes it, and the report's names hold
// no marks of direction of their own to meet these.
QString withNamesIsolated(const QString& report, const ModelSet& set) {
    QStringList lines = report.split(QLatin1Char('\n'));
    for (std::size_t i = 0; i < set.count(); ++i) {
        const std::string name = Report::shownName(set.name(i));
        if (Utf8Text::holdsRightToLeftScript(name)) {
            QString& row = lines[static_cast<qsizetype>(Report::kFirstRowLine + i)];
            row.insert(QString::fromStdString(name).size(), kPopDirectionalIsolate)
                .prepend(kFirstStrongIsolate);
        }
    }
    return lines.join(QLatin1Char('\n'));
}

// Scrolls the area so that the line holding `position` is its top line; text from there on that
// is shorter than the view shows whole, with the end of the text at the bottom of the view.
void showFrom(QTextEdit* area, int position) {
    QTextDocument* document = area->document();
    const QRectF line =
        document->documentLayout()->blockBoundingRect(document->findBlock(position));
    QScrollBar* scrollBar = area->verticalScrollBar();
    scrollBar->setValue(std::min(static_cast<int>(line.top()), scrollBar->maximum()));
}

} // namespace

void appendReport(QTextEdit* area, const ModelSet& set, const Statistics& statistics,
                  const std::filesystem::path& file) {
    const QString report = LineEnds::toParagraphs(
        Report::build(set, statistics, ReportStamp::now(ModelFileReader::displayName(file))));
    QTextCursor end(area->document());
    end.movePosition(QTextCursor::End);
    const int start = end.position();
    end.insertText(withNamesIsolated(report, set));
    showFrom(area, start);
}

} // namespace ostrel

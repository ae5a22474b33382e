// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ResultsReport.h"

#include "app/LineEnds.h"
#include "files/ModelFileReader.h"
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
    end.insertText(report);
    showFrom(area, start);
}

} // namespace ostrel

/*
 * Builds a notice from a step name and shows it as the panel's title, with no HTML files involved.
 */
#include "PlaceholderContent.h"

#include <QTextEdit>

PlaceholderContent::PlaceholderContent(NavigationContainer &container, const QString &step, QWidget *parent)
    : TextPanelContent(container, QString(), QString(), parent)
{
    // The name goes into markup, so characters such as & and < must be escaped.
    Title()->setHtml(QStringLiteral("<h2>%1</h2><p>This step is not available in this version of Tunewright.</p>")
                         .arg(step.toHtmlEscaped()));
}

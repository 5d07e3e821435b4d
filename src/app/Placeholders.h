#pragma once
// Message placeholders: a placeholder stands in a template as "{" + name + "}", the name exactly
// as the template window lists it for the event. Every sender fills the placeholders it knows
// through fillPlaceholders and sends the rest of the text as it is.
#include <QMap>
#include <QString>
#include <QStringList>

namespace hv {

// "{" + name + "}".
QString placeholder(const QString& name);

// The text with every occurrence of each placeholder named in values replaced by its value. Names
// compare exactly (letter case, blanks and points included); a placeholder not in values, a
// misspelt one and every other character stay as they are. The text is read once from left to
// right, so a value that itself holds a placeholder is put in as it is, not filled again.
QString fillPlaceholders(const QString& templateText, const QMap<QString, QString>& values);

// The placeholder lists the template editor offers, in their order.
enum class PlaceholderList { Account, Receipt, Case, Outstanding, Dues };
QStringList placeholderNames(PlaceholderList list);

}  // namespace hv

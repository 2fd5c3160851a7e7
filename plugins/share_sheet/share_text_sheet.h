#pragma once

#include <QString>

class QWidget;

namespace share_sheet {

// The desktop's stand-in for a phone's share sheet when only a text is shared: a small
// modal window that shows the text and offers to copy it (to paste in any chat) or to
// send it by mail with the subject. True when the user did one of them, false when closed.
bool showTextSheet(QWidget *parent, const QString &text, const QString &subject);

} // namespace share_sheet

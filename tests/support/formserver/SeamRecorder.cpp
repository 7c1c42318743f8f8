/*
 * Puts a hook into UtDialogs that copies each request into a list and answers it in place of a
 * user. The hook captures this, so the destructor must put the earlier hook back.
 */
#include "SeamRecorder.h"

#include <QMessageBox>

#include <algorithm>

SeamRecorder::SeamRecorder()
{
    m_previous = UtDialogs::setHook([this](const UtDialogRequest &r) {
        requests.append(r);
        // The request is recorded first, so a custom answer finds it last in requests.
        if (answer)
            return answer(r);
        UtDialogAnswer a;
        a.result = 0;
        // Cancel wins where a box has both buttons; with neither, button keeps its initial value.
        if (r.buttons & QMessageBox::Cancel)
            a.button = QMessageBox::Cancel;
        else if (r.buttons & QMessageBox::Ok)
            a.button = QMessageBox::Ok;
        a.index = r.escapeIndex;
        return a;
    });
}

SeamRecorder::~SeamRecorder()
{
    UtDialogs::setHook(std::move(m_previous));
}

int SeamRecorder::count(UtDialogRequest::Kind kind) const
{
    return int(std::count_if(requests.begin(), requests.end(),
                             [kind](const UtDialogRequest &r) { return r.kind == kind; }));
}

QStringList SeamRecorder::texts() const
{
    QStringList out;
    for (const UtDialogRequest &r : requests)
        out << r.text;
    return out;
}

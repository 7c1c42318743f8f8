#pragma once

#include "UtDialogs.h"

#include <QList>
#include <QStringList>

#include <functional>

// Records every request of the dialog seam while it exists and answers
// with `answer` (by default: the Escape answer, Cancel or Ok where the box
// has them). The hook in place before comes back when it goes.
class SeamRecorder
{
public:
    SeamRecorder();
    ~SeamRecorder();
    SeamRecorder(const SeamRecorder &) = delete;
    SeamRecorder &operator=(const SeamRecorder &) = delete;

    QList<UtDialogRequest> requests;
    std::function<UtDialogAnswer(const UtDialogRequest &)> answer;

    int count(UtDialogRequest::Kind kind) const;
    QStringList texts() const;

private:
    UtDialogs::Hook m_previous;
};

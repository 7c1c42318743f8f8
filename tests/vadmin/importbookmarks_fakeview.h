#pragma once

// A stand-in for the launcher's bookmark view in dialog tests: the
// operations over Bookmarks::m_dictBook and the bookmark files, with the
// view's rules (replace question, save first and remove after, a failed
// save changes nothing), and a log of what the dialogs asked of it.

#include "BookViewOperations.h"
#include "Bookmark.h"
#include "Bookmarks.h"
#include "VDialogModality.h"

#include <QStringList>

class FakeBookView : public BookViewOperations
{
public:
    FakeBookView() { setCurrent(this); }

    QStringList m_log;
    QString m_storedItem;
    // The answer to the replace question.
    bool m_replace = true;
    QStringList m_replaceQuestions;

    bool insertBookmark(std::unique_ptr<Bookmark> b) override
    {
        const QString key = b->key();
        m_log << QStringLiteral("insert %1").arg(key);
        Bookmark* existing = Bookmarks::m_dictBook.find(key);
        if (existing) {
            m_replaceQuestions << existing->m_name;
            if (!m_replace)
                return false;
        }
        if (!b->saveFile()) {
            VDialogModality::getInstance()->messageBox(nullptr, QMessageBox::Critical, QStringLiteral("Bookmarks"),
                                                       QStringLiteral("The bookmark '%1' could not be saved.")
                                                           .arg(b->m_name));
            return false;
        }
        if (existing) {
            if (existing->filePath() != b->filePath())
                existing->removeFile();
            Bookmarks::m_dictBook.remove(key);
        }
        Bookmarks::m_dictBook.insert(key, std::move(b));
        return true;
    }

    bool changeBookmark(const QString& key, int appId, const QString& host, const QString& user,
                        const QString& password, bool savePassword) override
    {
        m_log << QStringLiteral("change %1").arg(key);
        Bookmark* b = Bookmarks::m_dictBook.find(key);
        if (!b)
            return false;
        Bookmark copy(b->m_name, appId, host, user, password, savePassword);
        if (!copy.saveFile())
            return false;
        b->m_appId = appId;
        b->m_host = host;
        b->m_username = user;
        b->m_password = password;
        b->m_savePassword = savePassword;
        return true;
    }

    void removeBookmark(const QString& key, bool silent) override
    {
        m_log << QStringLiteral("remove %1 %2").arg(key, silent ? u"silent" : u"asking");
        if (Bookmark* b = Bookmarks::m_dictBook.find(key)) {
            b->removeFile();
            Bookmarks::m_dictBook.remove(key);
        }
    }

    void storeItem(const QString& key) override
    {
        m_log << QStringLiteral("store %1").arg(key);
        m_storedItem = key;
    }
};

#pragma once

#include <QByteArray>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <optional>

class QLabel;
class QPixmap;
class QWidget;

// The holder of one web-mail logo while it is edited: the stored logo and
// whether it is the default, the logo chosen but not yet applied, and what
// the custom-logo check box and an open dialog remember. It shows the logo
// in effect in a label, lets the administrator pick a GIF file and gives the
// server call that sends a changed logo; it sends nothing itself. Its owner
// registers diff() with its other changes, calls apply() after a successful
// Apply and reset() on Reset.
//
// A holder is either server-wide (a null domain) or for one domain; a new
// domain whose name is still empty (an empty, not null, domain) produces no
// call. Logos travel as hexadecimal text, two lower-case digits per byte;
// a text that is not valid hexadecimal counts as no logo.
class AdvancedLogo
{
public:
    // What a logo choice is.
    enum State { None = 0, Default = 1, Custom = 2 };

    // Server-wide holder.
    AdvancedLogo(QLabel *label, const QString &storedHex, const QString &defaultHex);
    // Holder for one domain; a domain without a logo of its own shows the
    // default (the server-wide logo, or the built-in one without it).
    AdvancedLogo(const QString &domain, QLabel *label, const QString &storedHex, const QString &defaultHex);
    virtual ~AdvancedLogo();
    AdvancedLogo(const AdvancedLogo &) = delete;
    AdvancedLogo &operator=(const AdvancedLogo &) = delete;

    const QString &domain() const { return m_domain; }
    // A new domain's holder follows the name being typed.
    void setDomain(const QString &domain);

    // A dialog that shows a holder it does not own binds its label when it
    // fills and lets go when it closes; Cancel brings back the choice in
    // force when it opened.
    void initDialog(QLabel *label);
    void acceptDialog();
    void rejectDialog();

    // Asks for a logo file (the folder last used first, "/path/logo") and
    // makes its bytes the pending custom logo, unchecked; false when
    // cancelled or unreadable, and then nothing changes.
    bool selectLogo(QWidget *parent);
    // Chooses the default logo.
    void setDefaultLogo();
    // Makes a copy of `data` the pending logo and shows it.
    void setNewLogo(const QByteArray &data);

    // The custom check box: switched off, the current choice is remembered;
    // switched on, it comes back (false when no bytes were remembered, and
    // the owner then resets).
    void backupCurrentLogo();
    bool setBackupLogoCurrent();

    // The call that sends the pending choice ("select WebmailLogoSet(...)"
    // or "select WebmailLogoDefault(...)"), or nothing.
    QStringList diff() const;
    // The pending choice has been applied: it becomes the stored logo.
    void apply();
    // Drops the pending and the remembered choice.
    void reset();

    bool isLogoChanged() const;
    // The logo in effect: the pending one, else the stored one.
    QByteArray currentLogo() const;
    bool isCurrentDefault() const;
    State storedState() const { return m_storedState; }
    State pendingState() const { return m_pendingState; }
    bool hasPending() const { return m_pending.has_value(); }
    const QByteArray &defaultBytes() const { return m_default; }

    // Shows the logo in effect in the bound label (the invalid-format
    // picture for bytes that are no GIF).
    void showActualLogo() const;

    // Decodes hexadecimal text into *target; false (and *target empty) for
    // a text of odd length or with other characters.
    static bool setLogo(const QString &hex, QByteArray *target);
    // The built-in logo's bytes.
    static QByteArray builtInLogo();
    // The picture shown for bytes that are no GIF (200 x 40).
    static const QPixmap &pxInvalid();

private:
    void init(QLabel *label, const QString &storedHex, const QString &defaultHex);

    QString m_domain;
    QPointer<QLabel> m_label;
    QByteArray m_default;
    QByteArray m_stored;
    State m_storedState = Default;
    std::optional<QByteArray> m_pending;
    State m_pendingState = Default;
    std::optional<QByteArray> m_backup;
    State m_backupState = None;
    struct DialogCopy
    {
        std::optional<QByteArray> pending;
        State state = Default;
    };
    std::optional<DialogCopy> m_dialogCopy;
};

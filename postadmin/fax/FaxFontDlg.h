#pragma once

#include "TFaxFontDlg.h"
#include "VDialog.h"

#include <QPixmap>
#include <QString>

#include <map>
#include <memory>
#include <vector>

class DBTable;
class QLineEdit;
class QListWidget;

// The font the server renders text faxes in: a family, a style and a size
// out of the faces "FAX:FontList()" offers, with the server's sample of
// the face. OK writes the choice into the "FAX:Font" row it was given;
// the caller reads the chosen texts and the sample afterwards.
class FaxFontDlg : public VDialog<TFaxFontDlg>
{
    Q_OBJECT

public:
    // `fontTable` holds `fontRow`; the texts are the choice shown now.
    FaxFontDlg(QWidget *parent, DBTable *fontTable, DBRow *fontRow, const QString &family, const QString &style,
               const QString &size);
    ~FaxFontDlg() override;

    QString family() const { return m_family; }
    QString style() const { return m_style; }
    QString size() const { return m_size; }
    // The hexadecimal picture text of the face shown last.
    QString sampleText() const { return m_sampleText; }
    bool isChanged() const { return m_changed; }
    DBTable *fontList() const { return m_fonts.get(); }

    // A server picture (hexadecimal text of a BMP file) as a pixmap; null
    // for a text that is not one or a picture too large to decode.
    static QPixmap samplePixmap(const QString &hex);

    bool eventFilter(QObject *watched, QEvent *event) override;

public slots:
    void slotFontChanged(QListWidgetItem *item) override;
    void slotStyleChanged(QListWidgetItem *item) override;
    void slotSizeChanged(QListWidgetItem *item) override;
    void slotFontTextChanged(const QString &text) override;
    void slotStyleTextChanged(const QString &text) override;
    void slotSizeTextChanged(const QString &text) override;
    void slotListFontClicked() override;
    void slotListStyleClicked() override;
    void slotListSizeClicked() override;

protected:
    void loadData(bool clearQueue) override;
    void setControlsEnabled(bool on) override;
    bool toDialog() override;
    bool preAccept() override;
    void fromDialog() override;

private:
    struct FaxFont
    {
        QString style;
        int row;
    };

    // The result row of the face the edits name, or -1.
    int rowIndex() const;
    void drawSample();
    // Makes `item` the list's selected item; an item already selected is
    // shown again (its own spelling back into the edit).
    void choose(QListWidget *list, QListWidgetItem *item);
    void typed(QListWidget *list, const QString &text);
    QLineEdit *editOf(const QListWidget *list) const;
    bool changedFamily() const;
    bool changedStyle() const;
    bool changedSize() const;

    std::unique_ptr<DBTable> m_fonts;
    std::map<QString, std::vector<FaxFont>> m_families;
    QString m_family;
    QString m_style;
    QString m_size;
    QString m_sampleText;
    bool m_changed = false;
    bool m_selectAll = false;
};

#pragma once

#include <QTranslator>

// The program's translator; it answers as Qt's does.
class FTranslator : public QTranslator
{
    Q_OBJECT

public:
    explicit FTranslator(QObject *parent = nullptr);
    ~FTranslator() override;

    QString translate(const char *context, const char *sourceText,
                      const char *disambiguation = nullptr, int n = -1) const override;
};

// Fills a combo box from 100,000 texts with gComboFill and prints the time.
//   kit_combofill [count]
#include "VComboBox.h"
#include "VComboHelpers.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>

#include <cstdio>

int main(int argc, char **argv)
{
    // Keeps a platform the caller has chosen; otherwise no display is needed. It has to be set
    // before QApplication is built.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Text that is not a number gives 0, which is raised to 1.
    const int count = argc > 1 ? std::max(1, std::atoi(argv[1])) : 100000;

    // Mail-like names, a tenth of them repeated with other capitals.
    QRandomGenerator random(20261216);
    QStringList texts;
    texts.reserve(count);
    for (int i = 0; i < count; ++i) {
        if (i % 10 == 9 && !texts.isEmpty()) {
            texts << texts.at(int(random.bounded(texts.size()))).toUpper();
            continue;
        }
        QString name;
        const int length = 4 + int(random.bounded(12));
        for (int c = 0; c < length; ++c)
            name += QChar(u'a' + char16_t(random.bounded(26)));
        texts << name + QStringLiteral("@example.org");
    }

    // The same texts go into a plain QComboBox first, then into a VComboBox. Both boxes are new in
    // each pass.
    for (const bool own : {false, true}) {
        QComboBox plain;
        VComboBox values;
        QComboBox *box = own ? &values : &plain;
        QElapsedTimer clock;
        clock.start();
        gComboFill(box, texts, true, QStringLiteral("(none)"));
        const qint64 fill = clock.elapsed();
        clock.restart();
        // The box still holds the first fill, so this time includes replacing its items. The count
        // printed below is the one after this refill.
        gComboFill(box, texts, false, QString());
        const qint64 refill = clock.elapsed();
        std::printf("%-10s %d texts -> %d items: fill %lld ms, refill %lld ms\n",
                    own ? "VComboBox" : "QComboBox", count, box->count(),
                    static_cast<long long>(fill), static_cast<long long>(refill));
    }
    return 0;
}

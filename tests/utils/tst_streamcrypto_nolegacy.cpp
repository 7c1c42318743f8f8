// Cipher streams when the TLS library's legacy provider cannot be loaded:
// the legacy ciphers are refused with a clear message, the others work.

#include "TestMain.h"

#include "StreamCrypto.h"

#include <QTemporaryDir>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_streamcrypto_nolegacy {

using vardo::crypto::StreamCrypto;

class TestStreamCryptoNoLegacy : public QObject
{
    Q_OBJECT

    QTemporaryDir m_noModules;

private slots:
    void initTestCase()
    {
        // Before the first stream: the providers are loaded from here.
        QVERIFY(m_noModules.isValid());
        qputenv("OPENSSL_MODULES", m_noModules.path().toLocal8Bit());
    }

    void legacyCiphersRefused_data()
    {
        QTest::addColumn<int>("cipher");
        QTest::addColumn<int>("keyLen");
        QTest::newRow("BLOWFISH") << int(StreamCrypto::BLOWFISH) << 20;
        QTest::newRow("DES") << int(StreamCrypto::DES) << 8;
        QTest::newRow("CAST5") << int(StreamCrypto::CAST5) << 8;
        QTest::newRow("RC2") << int(StreamCrypto::RC2) << 8;
    }

    void legacyCiphersRefused()
    {
        QFETCH(int, cipher);
        QFETCH(int, keyLen);
        const QByteArray key(keyLen, 'k');
        StreamCrypto s(reinterpret_cast<const unsigned char*>(key.constData()), keyLen, nullptr, 0,
                       StreamCrypto::Cipher(cipher), StreamCrypto::ECB, StreamCrypto::Encrypt);
        QVERIFY(!vardo::crypto::legacyCiphersAvailable());
        QCOMPARE(s.getState(), StreamCrypto::ST_ERR);
        QVERIFY(!s.isOk());
        QVERIFY2(QString::fromStdString(s.getErrorMessage()).contains("legacy provider"),
                 s.getErrorMessage().c_str());
        s << "text";
        s.finish();
        QVERIFY(s.get().empty());
        QCOMPARE(s.getState(), StreamCrypto::ST_ERR);
    }

    void defaultCiphersStillWork()
    {
        const QByteArray key(16, 'a');
        StreamCrypto s(reinterpret_cast<const unsigned char*>(key.constData()), 16, nullptr, 0,
                       StreamCrypto::AES, StreamCrypto::ECB, StreamCrypto::Encrypt);
        s << "text";
        s.finish();
        QCOMPARE(s.getState(), StreamCrypto::ST_DONE);
        QCOMPARE(s.get().size(), std::size_t(16));
    }
};

VARDO_TEST_MAIN(TestStreamCryptoNoLegacy)
} // namespace tst_streamcrypto_nolegacy
#include "tst_streamcrypto_nolegacy.moc"

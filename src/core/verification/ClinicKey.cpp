/*
 * Creates, stores and uses the clinic's Ed25519 signing key through libsodium. Init generates a
 * key pair and writes only the 32-byte seed to clinic.key in the key folder under the clinic root.
 * It writes the public key, with the institution and clinic name, to clinic.pub. Sign rebuilds the
 * secret key from the seed on each call and wipes it afterwards. Both files hold a header line
 * followed by "name value" lines, which namedLines reads. Init, Sign and VerifySignature first
 * make sure the library has started through sodiumReady.
 */
#include "ClinicKey.h"

#include "data/engine/ClinicPaths.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sodium.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qam::ClinicKey {

namespace {
const QString publicHeader = QStringLiteral("qam-clinic-key 1");
const QByteArray privateHeader = QByteArrayLiteral("qam-clinic-private-key 1");

bool sodiumReady()
{
    // The static runs sodium_init once; its result is cached and not retried.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// "name value" lines after a header line; CR of files written elsewhere ignored.
QHash<QString, QString> namedLines(const QString &text, const QString &header, bool *headed)
{
    QHash<QString, QString> values;
    const QStringList lines = QString(text).remove(u'\r').split(u'\n');
    *headed = !lines.isEmpty() && lines.first().trimmed() == header;
    for (const QString &line : lines.mid(1)) {
        const qsizetype space = line.indexOf(u' ');
        // A line with no space, or one that starts with a space, is skipped. When a name repeats,
        // the later line's value replaces the earlier one.
        if (space > 0)
            values.insert(line.left(space), line.mid(space + 1).trimmed());
    }
    return values;
}

// Writes a new file of mode `mode` (never over one that is there), given to the group of the clinic's folder so
// that every account of the clinic's group can use it. Empty when written, else why not.
QString writeNewFile(const QString &path, const QByteArray &bytes, mode_t mode)
{
    const QByteArray name = QFile::encodeName(path);
    // O_EXCL makes open fail when the file already exists, so a key file is never overwritten.
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0)
        return QStringLiteral("%1 을(를) 만들 수 없습니다: %2").arg(path, QString::fromLocal8Bit(strerror(errno)));
    struct stat folder {};
    // Giving the file to the folder's group is attempted, and its failure is ignored.
    if (::stat(QFile::encodeName(ClinicPaths::root()).constData(), &folder) == 0)
        (void)::fchown(fd, uid_t(-1), folder.st_gid); // allowed when the owner is in that group; else kept
    // fchmod sets the mode again because open applies the process umask to it. A short write
    // counts as failure, and fsync runs before close.
    const bool written = ::fchmod(fd, mode) == 0 && ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size()
                         && ::fsync(fd) == 0;
    // errno is saved before close, which could change it.
    const int failure = written ? 0 : errno;
    if (::close(fd) != 0 || !written) {
        // The part-written file is removed so that a later O_EXCL attempt can succeed.
        QFile::remove(path);
        return QStringLiteral("%1 에 쓸 수 없습니다: %2").arg(path, QString::fromLocal8Bit(strerror(failure)));
    }
    return {};
}

// The 32-byte seed of the private key file; empty with `error` set when there is none.
QByteArray readSeed(QString *error)
{
    QFile file(privateKeyPath());
    if (!file.exists()) {
        if (error)
            *error = QStringLiteral("진료실의 서명 키가 없습니다 (qamdb key init).");
        return {};
    }
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("서명 키 %1 을(를) 읽을 수 없습니다.").arg(file.fileName());
        return {};
    }
    bool headed = false;
    const QHash<QString, QString> values = namedLines(QString::fromLatin1(file.readAll()), QString::fromLatin1(privateHeader), &headed);
    QByteArray seed = QByteArray::fromBase64(values.value(QStringLiteral("seed")).toLatin1());
    // The seed must decode to exactly crypto_sign_SEEDBYTES (32) bytes, and the file must start
    // with the private header.
    if (!headed || seed.size() != crypto_sign_SEEDBYTES) {
        if (error)
            *error = QStringLiteral("서명 키 %1 의 형식이 맞지 않습니다.").arg(file.fileName());
        return {};
    }
    return seed;
}
} // namespace

QString PublicKey::fingerprint() const
{
    // Example: the first 16 bytes of the SHA-256 give 32 hex digits, shown as eight groups of four
    // separated by spaces.
    const QByteArray hex = QCryptographicHash::hash(key, QCryptographicHash::Sha256).left(16).toHex();
    QStringList groups;
    for (int i = 0; i < hex.size(); i += 4)
        groups.append(QString::fromLatin1(hex.mid(i, 4)));
    return groups.join(u' ');
}

QString folder()
{
    return QDir(ClinicPaths::root()).filePath(QStringLiteral("key"));
}

QString privateKeyPath()
{
    return QDir(folder()).filePath(QStringLiteral("clinic.key"));
}

QString publicKeyPath()
{
    return QDir(folder()).filePath(QStringLiteral("clinic.pub"));
}

QString Init(const QString &institution, const QString &clinicName)
{
    if (!sodiumReady())
        return QStringLiteral("암호 라이브러리를 시작할 수 없습니다.");
    // An existing private key is never replaced; Init returns a message instead.
    if (QFileInfo::exists(privateKeyPath()))
        return QStringLiteral("서명 키가 이미 있습니다: %1\n이미 발급한 증명서의 확인 코드가 이 키로 서명되어 있어 바꾸지 않습니다.")
            .arg(privateKeyPath());
    if (!QDir().mkpath(folder()))
        return QStringLiteral("%1 을(를) 만들 수 없습니다.").arg(folder());
    // The folder gets mode 0750: full access for the owner, read and enter for the group.
    QFile::setPermissions(folder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                        | QFile::ExeGroup);
    unsigned char publicKey[crypto_sign_PUBLICKEYBYTES];
    unsigned char secretKey[crypto_sign_SECRETKEYBYTES];
    crypto_sign_keypair(publicKey, secretKey);
    QByteArray seed(crypto_sign_SEEDBYTES, '\0');
    // Only the seed is written to disk. The full secret key is wiped right after, and the seed
    // once it has been encoded.
    crypto_sign_ed25519_sk_to_seed(reinterpret_cast<unsigned char *>(seed.data()), secretKey);
    sodium_memzero(secretKey, sizeof secretKey);
    QByteArray privateText = privateHeader + "\nseed " + seed.toBase64() + '\n';
    sodium_memzero(seed.data(), size_t(seed.size()));
    // Mode 0640 lets the owner write the private file and the group only read it.
    QString why = writeNewFile(privateKeyPath(), privateText, 0640);
    sodium_memzero(privateText.data(), size_t(privateText.size()));
    if (!why.isEmpty())
        return why;
    PublicKey key;
    key.key = QByteArray(reinterpret_cast<const char *>(publicKey), sizeof publicKey);
    key.institution = institution.trimmed();
    key.clinicName = clinicName.trimmed();
    // writeNewFile refuses to overwrite, so any public file left without its private half is
    // removed first.
    QFile::remove(publicKeyPath()); // a public half without its private one is of no use
    why = writeNewFile(publicKeyPath(), publicKeyText(key).toUtf8(), 0644);
    // When the public file cannot be written, the private one is removed too. Otherwise the check
    // at the start of Init would block any retry.
    if (!why.isEmpty())
        QFile::remove(privateKeyPath());
    return why;
}

QString publicKeyText(const PublicKey &key)
{
    return publicHeader + QStringLiteral("\ninstitution %1\nname %2\nkey %3\nfingerprint %4\n")
                              .arg(key.institution, key.clinicName, QString::fromLatin1(key.key.toBase64()),
                                   key.fingerprint());
}

std::optional<PublicKey> parsePublicKey(const QString &text, QString *error)
{
    bool headed = false;
    const QHash<QString, QString> values = namedLines(text, publicHeader, &headed);
    PublicKey key;
    // The fingerprint line is not read back; it is only recomputed from the key.
    key.key = QByteArray::fromBase64(values.value(QStringLiteral("key")).toLatin1());
    key.institution = values.value(QStringLiteral("institution"));
    key.clinicName = values.value(QStringLiteral("name"));
    if (!headed || !key.isValid()) {
        if (error)
            *error = QStringLiteral("진료실 공개 키의 형식이 맞지 않습니다.");
        return std::nullopt;
    }
    return key;
}

std::optional<PublicKey> ReadPublicKey(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("공개 키 %1 을(를) 읽을 수 없습니다.").arg(path);
        return std::nullopt;
    }
    return parsePublicKey(QString::fromUtf8(file.readAll()), error);
}

std::optional<PublicKey> ClinicPublicKey(QString *error)
{
    // Checking existence first gives the "no key" message rather than a read error.
    if (!QFileInfo::exists(publicKeyPath())) {
        if (error)
            *error = QStringLiteral("진료실의 서명 키가 없습니다 (qamdb key init).");
        return std::nullopt;
    }
    return ReadPublicKey(publicKeyPath(), error);
}

bool HasPrivateKey()
{
    return QFileInfo::exists(privateKeyPath());
}

QByteArray Sign(const QByteArray &message, QString *error)
{
    if (!sodiumReady()) {
        if (error)
            *error = QStringLiteral("암호 라이브러리를 시작할 수 없습니다.");
        return {};
    }
    QByteArray seed = readSeed(error);
    if (seed.isEmpty())
        return {};
    unsigned char publicKey[crypto_sign_PUBLICKEYBYTES];
    unsigned char secretKey[crypto_sign_SECRETKEYBYTES];
    // The same seed always gives the same key pair, so Sign matches the public key Init wrote.
    crypto_sign_seed_keypair(publicKey, secretKey, reinterpret_cast<const unsigned char *>(seed.constData()));
    sodium_memzero(seed.data(), size_t(seed.size()));
    QByteArray signature(crypto_sign_BYTES, '\0');
    // The detached signature is crypto_sign_BYTES (64) long and does not include the message.
    crypto_sign_detached(reinterpret_cast<unsigned char *>(signature.data()), nullptr,
                         reinterpret_cast<const unsigned char *>(message.constData()), quint64(message.size()), secretKey);
    sodium_memzero(secretKey, sizeof secretKey);
    return signature;
}

bool VerifySignature(const QByteArray &message, const QByteArray &signature, const QByteArray &publicKey)
{
    // The sizes are checked before the raw pointers reach libsodium, which reads fixed lengths
    // from them.
    if (!sodiumReady() || signature.size() != crypto_sign_BYTES || publicKey.size() != crypto_sign_PUBLICKEYBYTES)
        return false;
    return crypto_sign_verify_detached(reinterpret_cast<const unsigned char *>(signature.constData()),
                                       reinterpret_cast<const unsigned char *>(message.constData()),
                                       quint64(message.size()),
                                       reinterpret_cast<const unsigned char *>(publicKey.constData()))
           == 0;
}

} // namespace qam::ClinicKey

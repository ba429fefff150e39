#pragma once

#include "core/archive/CertificateArchive.h"

#include <QDir>
#include <QTemporaryDir>

#include <cerrno>
#include <sys/mount.h>

// The archive's file calls failing as a disk does: a write past `room` bytes fails with `errorNumber` (ENOSPC for
// a full disk, EDQUOT for a spent quota, EIO for a failing device), or the flush or the close does, or the bytes
// past `room` are dropped while the write says all is written. Installs itself for its lifetime.
class FailingArchiveFiles final : public qam::ArchiveFiles {
public:
    enum class Step { Write, Fsync, Close, DropSilently };
    FailingArchiveFiles(Step step, int errorNumber, qint64 room = 0) : m_step(step), m_error(errorNumber), m_room(room)
    {
        qam::setArchiveFiles(this);
    }
    ~FailingArchiveFiles() override { qam::setArchiveFiles(nullptr); }

    ssize_t write(int fd, const void *data, size_t size) override
    {
        if (m_step != Step::Write && m_step != Step::DropSilently)
            return ArchiveFiles::write(fd, data, size);
        const qint64 fits = qMin<qint64>(qint64(size), m_room - m_written);
        if (fits <= 0 && m_step == Step::Write) {
            errno = m_error;
            return -1;
        }
        const ssize_t written = fits > 0 ? ArchiveFiles::write(fd, data, size_t(fits)) : 0;
        if (written > 0)
            m_written += written;
        return m_step == Step::DropSilently ? ssize_t(size) : written;
    }
    int fsync(int fd) override { return m_step == Step::Fsync ? fail() : ArchiveFiles::fsync(fd); }
    int close(int fd) override
    {
        const int closed = ArchiveFiles::close(fd);
        return m_step == Step::Close ? fail() : closed;
    }

private:
    int fail()
    {
        errno = m_error;
        return -1;
    }
    Step m_step;
    int m_error;
    qint64 m_room;
    qint64 m_written = 0;
};

// A real, small file system that fills up: a tmpfs of `bytes` mounted on a temporary folder while this lives.
// Mounting needs the superuser's rights; isMounted() says whether it worked.
class SmallTmpfs {
public:
    explicit SmallTmpfs(qint64 bytes)
    {
        const QByteArray options = "size=" + QByteArray::number(bytes);
        m_mounted = m_dir.isValid()
                    && ::mount("tmpfs", QFile::encodeName(m_dir.path()).constData(), "tmpfs", 0, options.constData()) == 0;
    }
    ~SmallTmpfs()
    {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
    }
    bool isMounted() const { return m_mounted; }
    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
};

#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// The shared test corpus: whole Bibles and byte-exact edge fixtures.
inline QString corpusPath(const QString &name)
{
    return QStringLiteral(VERIMUND_CORPUS_DIR "/") + name;
}

inline QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

#pragma once
// Compression of byte buffers, texts and whole files with a static Huffman code made for each
// input, in a self-describing layout (all numbers little-endian):
//
//   compressed form   "HE3" 13, checksum (xor of the data), length (int32), E (int16),
//                     E entries (byte value, code length) in ascending byte value,
//                     the codes of the entries packed, then the codes of the data packed
//   stored form       "HE0" 13, then the data unchanged (empty data, or one byte value only)
//
// Bits are packed from the least significant position of each byte up; each packed section
// starts on a fresh byte. The object keeps no state between calls; progress is reported through
// PercentDone while a call runs, and failures are raised as HuffmanError.
#include <QByteArray>
#include <QString>

#include <functional>
#include <stdexcept>

namespace hv {

class HuffmanError : public std::runtime_error {
public:
    HuffmanError(int number, const QString& source, const QString& description)
        : std::runtime_error(description.toStdString()), m_number(number), m_source(source),
          m_description(description) {}
    int number() const { return m_number; }
    QString source() const { return m_source; }
    QString description() const { return m_description; }

private:
    int m_number;
    QString m_source;
    QString m_description;
};

class clsHuffman {
public:
    // The error number of failures the class defines itself.
    static constexpr int kComponentError = -2147221504;
    // Name of the restored database file.
    static constexpr const char* kRestoredFile = "Master_Database.mdb";

    // Progress of EncodeByte and DecodeByte (and so of the text and file routines): the whole
    // percentage, raised only when it differs from the last one raised during the same call
    // (which starts at 0). The argument is the handler's own copy.
    std::function<void(qint16& percent)> PercentDone;

    // Replaces data with the compressed (or stored) form of its first length bytes.
    void EncodeByte(QByteArray& data, qint32 length);
    // Replaces data with the data restored from its first length bytes. A failure leaves data
    // as it was.
    void DecodeByte(QByteArray& data, qint32 length);
    // The text as one byte per character (Latin-1), compressed, and back to a text.
    QString EncodeString(const QString& text);
    QString DecodeString(const QString& text);

    // Writes the compressed form of the source file to destination. Every failure is shown in a
    // message box (number, line break, description) and the call returns normally.
    void EncodeFile(const QString& source, const QString& destination);
    // Restores the source file, writes it to destination, copies it as "Master_Database.mdb"
    // into restoreFolder (the data folder when empty) and deletes destination. Failures are
    // raised; a file that is not this class's format, or is damaged, is refused before anything
    // is written, and every file is written whole to a temporary name and renamed into place.
    void DecodeFile(const QString& source, const QString& destination, const QString& restoreFolder = QString());

    // The folder DecodeFile restores into when the caller names none: the home's Data folder.
    static QString defaultRestoreFolder();

private:
    static bool PathExists(const QString& path);
    void report(qint16& last, double percent);
};

}  // namespace hv

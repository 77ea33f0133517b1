// Archives for the installer tests, hostile ones included: stored RAR v4 and RAR v5 written here
// from the published formats (nothing on the machine can write RAR), ZIP through libarchive.
#pragma once

#include <archive.h>
#include <archive_entry.h>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>
#include <zlib.h>

namespace quorl::test {

// One description serves all three formats, and a builder ignores what it has no use for: Zip
// reads neither declaredSize nor windowsHost. A false declaredSize changes only the claim in the
// header; the stored bytes and their CRC stay those of data.
struct TArcEntry {
    enum class Kind { File, Symlink, Directory };
    std::string name;
    std::string data; // file contents, or the link target
    Kind kind = Kind::File;
    int64_t declaredSize = -1; // the unpacked size the header claims; -1: data.size()
    bool windowsHost = false;  // RAR: stored by a Windows host ("\" separates folders)
};

enum class TArcFormat { Rar4, Rar5, Zip };

// Also serves as the suffix of parameterised test names, where GoogleTest accepts only letters,
// digits and underscores.
inline const char* FormatName(TArcFormat f) {
    return f == TArcFormat::Rar4 ? "rar4" : f == TArcFormat::Rar5 ? "rar5" : "zip";
}

namespace detail {

// Writes the low byte first, so 0x1234 in two bytes becomes 34 12. Higher bits that do not fit are
// dropped silently, and bytes must not exceed 8 because a wider shift is undefined.
inline void Put(std::string& out, uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out += char((v >> (8 * i)) & 0xFF);
}
// Seven bits per byte, lowest group first, with the top bit set while more follow: 300 becomes AC
// 02. The do-while makes 0 take one byte instead of none.
inline void PutVint(std::string& out, uint64_t v) {
    do {
        uint8_t b = v & 0x7F;
        v >>= 7;
        if (v) b |= 0x80;
        out += char(b);
    } while (v);
}
inline uint32_t Crc(const std::string& s) {
    return uint32_t(crc32(0, reinterpret_cast<const Bytef*>(s.data()), uInt(s.size())));
}

// RAR 2.9-4.x: blocks of HEAD_CRC(2) HEAD_TYPE(1) HEAD_FLAGS(2) HEAD_SIZE(2) ..., the CRC being
// the low 16 bits of CRC32 over the header from HEAD_TYPE on.
inline std::string Rar4Block(uint8_t type, uint16_t flags, const std::string& rest) {
    std::string body;
    Put(body, type, 1);
    Put(body, flags, 2);
    // HEAD_SIZE counts the header including its own CRC field, so an empty rest gives 7. Data that
    // follows the header is not counted here.
    Put(body, 2 + 1 + 2 + 2 + rest.size(), 2);
    body += rest;
    std::string out;
    Put(out, Crc(body) & 0xFFFF, 2);
    return out + body;
}

inline std::string Rar4(const std::vector<TArcEntry>& entries) {
    // The explicit length keeps the final zero byte of the signature, which construction from a
    // plain C string would lose.
    std::string out("Rar!\x1a\x07\x00", 7);
    out += Rar4Block(0x73, 0, std::string(6, '\0'));
    for (const TArcEntry& e : entries) {
        const uint64_t unp = e.declaredSize >= 0 ? uint64_t(e.declaredSize) : e.data.size();
        const uint64_t pack = e.data.size();
        uint16_t flags = 0x8000; // data follows the header
        // Sizes beyond 32 bits are split, and this flag announces the two high halves. A declared
        // 10 GiB is 0x280000000: the low field holds 0x80000000 and the high field 2.
        if (unp > 0xFFFFFFFFu || pack > 0xFFFFFFFFu) flags |= 0x0100;
        if (e.kind == TArcEntry::Kind::Directory) flags |= 0x00E0;
        uint32_t attr = 0;
        uint8_t host = e.windowsHost ? 2 : 3;
        // The attribute field follows the host: DOS attributes for Windows, a Unix mode with its
        // file type bits otherwise. A Symlink entry with windowsHost set therefore comes out as a
        // plain file.
        if (e.windowsHost)
            attr = e.kind == TArcEntry::Kind::Directory ? 0x10 : 0x20;
        else
            attr = e.kind == TArcEntry::Kind::Symlink     ? 0120777
                   : e.kind == TArcEntry::Kind::Directory ? 040755
                                                          : 0100644;
        std::string rest;
        Put(rest, pack & 0xFFFFFFFFu, 4);
        Put(rest, unp & 0xFFFFFFFFu, 4);
        Put(rest, host, 1);
        // Taken over the bytes really stored, so an entry with a false size still has a matching
        // checksum and fails for its size alone.
        Put(rest, Crc(e.data), 4);
        Put(rest, 0x5A210000, 4); // a DOS date in 2025
        Put(rest, 20, 1);         // version needed
        Put(rest, 0x30, 1);       // stored
        Put(rest, e.name.size(), 2);
        Put(rest, attr, 4);
        // The high halves have to stand between the attributes and the name; anywhere else a
        // reader would take them for part of the name.
        if (flags & 0x0100) {
            Put(rest, pack >> 32, 4);
            Put(rest, unp >> 32, 4);
        }
        rest += e.name;
        out += Rar4Block(0x74, flags, rest);
        // For a symlink these bytes are the link target, which RAR v4 keeps as the entry's data.
        out += e.data;
    }
    out += Rar4Block(0x7B, 0x4000, "");
    return out;
}

// RAR 5: CRC32(4) over (header size vint + header); header = type, flags, [extra size],
// [data size], type-specific fields, [extra records].
inline std::string Rar5Block(uint64_t type, const std::string& fields, const std::string& extra,
                             int64_t dataSize) {
    std::string header;
    PutVint(header, type);
    // A dataSize of -1 means the block has no data area, while 0 still writes the size field. The
    // caller must append exactly the announced number of bytes after the block, or the next header
    // is not found.
    uint64_t flags = 0;
    if (!extra.empty()) flags |= 0x0001;
    if (dataSize >= 0) flags |= 0x0002;
    PutVint(header, flags);
    if (!extra.empty()) PutVint(header, extra.size());
    if (dataSize >= 0) PutVint(header, uint64_t(dataSize));
    header += fields;
    header += extra;
    std::string sized;
    // The size counts from the type field on, without itself or the CRC. The CRC does cover the
    // size, so the size has to be in place before the checksum is taken.
    PutVint(sized, header.size());
    sized += header;
    std::string out;
    Put(out, Crc(sized), 4);
    return out + sized;
}

inline std::string Rar5(const std::vector<TArcEntry>& entries) {
    std::string out("Rar!\x1a\x07\x01\x00", 8);
    std::string mainFields;
    PutVint(mainFields, 0); // archive flags
    out += Rar5Block(1, mainFields, "", -1);
    for (const TArcEntry& e : entries) {
        const uint64_t unp = e.declaredSize >= 0 ? uint64_t(e.declaredSize) : e.data.size();
        const bool link = e.kind == TArcEntry::Kind::Symlink;
        // A RAR v5 link has no data area: its target travels in the extra record below, so its
        // size is 0 and its CRC is that of an empty string.
        const std::string stored = link ? std::string() : e.data;
        std::string f;
        PutVint(f, (e.kind == TArcEntry::Kind::Directory ? 0x1 : 0) | 0x4); // CRC present
        PutVint(f, link ? 0 : unp);
        PutVint(f, e.windowsHost                          ? 0x20
                   : link                                 ? 0120777
                   : e.kind == TArcEntry::Kind::Directory ? 040755
                                                          : 0100644);
        Put(f, Crc(stored), 4);
        PutVint(f, 0);                     // version 0, stored
        PutVint(f, e.windowsHost ? 0 : 1); // host OS
        PutVint(f, e.name.size());
        f += e.name;
        std::string extra;
        if (link) { // file system redirection record: a Unix symlink
            std::string rec;
            // Type 5, link kind 1, flags 0, then the target with its length. For "../outside" the
            // record is 4 + 10 = 14 bytes, and the size written in front of it makes the extra
            // area 15.
            PutVint(rec, 5);
            PutVint(rec, 1);
            PutVint(rec, 0);
            PutVint(rec, e.data.size());
            rec += e.data;
            PutVint(extra, rec.size());
            extra += rec;
        }
        out += Rar5Block(2, f, extra, int64_t(stored.size()));
        out += stored;
    }
    std::string endFields;
    PutVint(endFields, 0);
    out += Rar5Block(5, endFields, "", -1);
    return out;
}

inline std::string Zip(const std::vector<TArcEntry>& entries) {
    struct Free {
        void operator()(archive* a) const { archive_write_free(a); }
    };
    // Declared before the writer, so it outlives it: the write callback appends through this
    // address until the writer is closed.
    std::string out;
    std::unique_ptr<archive, Free> a(archive_write_new());
    archive_write_set_format_zip(a.get());
    // Stored entries keep the jigsaw bytes as they are, which matches the RAR builders.
    archive_write_set_options(a.get(), "zip:compression=store");
    archive_write_set_bytes_in_last_block(a.get(), 1); // no padding: cuts must hit the data
    archive_write_open(
        a.get(), &out, nullptr,
        [](archive*, void* client, const void* data, size_t n) -> la_ssize_t {
            static_cast<std::string*>(client)->append(static_cast<const char*>(data), n);
            return la_ssize_t(n);
        },
        nullptr);
    for (const TArcEntry& e : entries) {
        archive_entry* entry = archive_entry_new();
        archive_entry_set_pathname(entry, e.name.c_str());
        if (e.kind == TArcEntry::Kind::Symlink) {
            archive_entry_set_filetype(entry, AE_IFLNK);
            archive_entry_set_symlink(entry, e.data.c_str());
            archive_entry_set_perm(entry, 0777);
        } else if (e.kind == TArcEntry::Kind::Directory) {
            archive_entry_set_filetype(entry, AE_IFDIR);
            archive_entry_set_perm(entry, 0755);
        } else {
            archive_entry_set_filetype(entry, AE_IFREG);
            archive_entry_set_perm(entry, 0644);
            // The size is the real one, so this builder cannot make an archive with a false size.
            archive_entry_set_size(entry, la_int64_t(e.data.size()));
        }
        archive_write_header(a.get(), entry);
        if (e.kind == TArcEntry::Kind::File)
            archive_write_data(a.get(), e.data.data(), e.data.size());
        archive_entry_free(entry);
    }
    // Closing writes the central directory through the callback. It has to happen before the
    // return, since the deleter would run only after the result is formed.
    archive_write_close(a.get());
    return out;
}

} // namespace detail

inline std::string BuildArchive(TArcFormat format, const std::vector<TArcEntry>& entries) {
    switch (format) {
    case TArcFormat::Rar4:
        return detail::Rar4(entries);
    case TArcFormat::Rar5:
        return detail::Rar5(entries);
    case TArcFormat::Zip:
        return detail::Zip(entries);
    }
    // Reached only if format holds a value outside the enumerators.
    return {};
}

inline void WriteArchiveFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
}

} // namespace quorl::test

// What the open dialog's source files share: the list model and a few helpers.
#pragma once

#include "browser/qt/dir_view.h"
#include "lang/qt/plain_text.h"

#include <QAbstractListModel>
#include <QFile>
#include <QImage>
#include <QString>

namespace quorl {

inline const char* const EXT[2] = {".qrl", ".sv1"};

// A file name's raw bytes as shown text; names that are not UTF-8 keep their bytes.
inline QString FromBytes(const std::string& s) {
    return QFile::decodeName(QByteArray::fromStdString(s));
}

// The dialog's own pictures from the program folder; empty when missing.
TMyBitmap LoadArtBitmap(const FILE_NAMES& fn, const char* name);
QImage LoadArt(const FILE_NAMES& fn, const char* name);

// One list's files and the thumbnail each shows.
class TFileListModel : public QAbstractListModel {
public:
    std::vector<TListedFile> files;
    std::vector<int32_t> image;

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(files.size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() >= rowCount()) return {};
        if (role == Qt::DisplayRole)
            return FromBytes(files[static_cast<size_t>(index.row())].caption);
        if (role == Qt::ToolTipRole)
            return PlainToolTip(FromBytes(files[static_cast<size_t>(index.row())].caption));
        if (role == Qt::UserRole) return image[static_cast<size_t>(index.row())];
        return {};
    }
    void Reset(std::vector<TListedFile> list) {
        beginResetModel();
        files = std::move(list);
        image.assign(files.size(), 0);
        endResetModel();
    }
    void SetImage(int row, int32_t img) {
        image[static_cast<size_t>(row)] = img;
        const QModelIndex i = index(row);
        emit dataChanged(i, i, {Qt::UserRole});
    }
    int RowOf(const std::string& path) const {
        for (size_t i = 0; i < files.size(); ++i)
            if (files[i].path == path) return static_cast<int>(i);
        return -1;
    }
    void RemoveRow(int row) {
        beginRemoveRows({}, row, row);
        files.erase(files.begin() + row);
        image.erase(image.begin() + row);
        endRemoveRows();
    }
};

} // namespace quorl

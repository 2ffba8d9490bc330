#include "Comparator.h"

#include <QFileInfo>

bool Comparator::Compare(const QString& path) const
{
    return QFileInfo(path).isFile();
}

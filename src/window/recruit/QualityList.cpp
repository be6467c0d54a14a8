/*
 * Makes a named combo box of the quality choices with the given quality preselected.
 */
#include "window/recruit/QualityList.h"

#include "recruit/RecruitSlots.h"

#include <QComboBox>

#include <algorithm>

QComboBox* QualityList(QWidget* parent, const char* objectName, int quality)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(objectName));
    box->addItems(QualityChoiceNames());
    // A negative choice falls back to the first entry.
    box->setCurrentIndex(std::max(ChoiceOfQuality(quality), 0));
    return box;
}

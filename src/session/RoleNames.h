#pragma once
#include <QRandomGenerator>
#include <QString>
#include <QStringList>

// Names for characters the program creates on a fresh account.

// Surname, then one or two given-name characters: one of list A (1 in 6), one of list B
// (1 in 3), or one of B followed by one of A (1 in 2). sex: 0 male, 1 female.
QString RandomRoleName(quint8 sex, QRandomGenerator& rng);
// The same on the program's shared generator.
QString RandomRoleName(quint8 sex);

const QStringList& RoleSurnames();
const QStringList& GivenNamesA(quint8 sex);
const QStringList& GivenNamesB(quint8 sex);

#pragma once
// The social features read answer lists through the shared helpers.
#include "net/AnswerValues.h"

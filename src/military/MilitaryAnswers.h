#pragma once
// The military reads optional answer values through the shared helpers.
#include "net/AnswerValues.h"

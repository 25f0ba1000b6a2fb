#include "uutils.h"

#include <gtest/gtest.h>

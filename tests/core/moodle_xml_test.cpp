#include <gtest/gtest.h>

#include "interchange.h"

#include "plot/Real6.hpp"

#include <gtest/gtest.h>

// The organisation module fixture, shared with the frames' tests.
#pragma once

#include "testkit/OrgModuleFixture.h"

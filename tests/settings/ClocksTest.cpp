#include "MainDialogFixture.h"

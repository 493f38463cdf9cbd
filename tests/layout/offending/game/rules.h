// SPDX-License-Identifier: GPL-2.0-or-later
// A header of the module, which its sources may include.
#pragma once

// A header of the module, which its sources may include.
#pragma once

// What the building block beside it includes from its own folder.
#pragma once

// The header the file two folders up finds from its own folder.
#pragma once

// The game's configuration values, stored before the engine starts.
#pragma once

void VelmoraInit();

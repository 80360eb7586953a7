// Resource ids of the Windows program, shared by its resource script and the code that loads them.
#pragma once

// The program's icon: the first icon group, the one Explorer shows for skrivia.exe and
// LoadIcon(instance, MAKEINTRESOURCE(IDI_SKRIVIA)) finds for the windows.
#define IDI_SKRIVIA 1

#pragma once

struct LayoutProperty;

// The system colour (COLOR_BTNFACE and the like) that a stored colour name stands for.
int systemColorIndex(const LayoutProperty& property);

#pragma once
// The component kinds a window description may name, and how each is made.
#include "FormDescription.h"

class TComponent;
class TForm;

// A new component of the node's kind, owned by the form; nullptr for an unknown kind. Raises
// skrivia::text::Error when the kind cannot sit inside that parent.
TComponent* createComponent(const ComponentDescription& node, TForm& form, TComponent& parent);

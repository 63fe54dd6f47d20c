#pragma once

#include "platform/runtime/Component.h"

// Marks a profile item; it has no behaviour of its own.
class Profile_Select_Item : public engine::Component
{};

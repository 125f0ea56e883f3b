#pragma once
#include "platform/widget/paginator.h"

namespace velko::widget {

// Gives the paginator its dots in the current theme's page-dot styles, as they are right now.
void UpdatePaginatorTheme(platform::widget::Paginator& paginator);

}  // namespace velko::widget

#include "app/shell.h"
#include "platform/internal/message_queues.h"

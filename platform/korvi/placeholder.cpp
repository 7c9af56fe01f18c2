// Placeholder until the runtime support stand-in lands.

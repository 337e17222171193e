// Placeholder until the story tools are built.

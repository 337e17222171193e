// avd: placeholder until the story tools are built.
int main() { return 0; }

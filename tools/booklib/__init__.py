"""The sample book: its authored data, the generator of its content tree and the checker."""
